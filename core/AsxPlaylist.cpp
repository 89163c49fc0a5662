/*
 * Turns an ASX playlist into a list of new songs. The path version opens the file and passes it as
 * a stream to the reader, which parses the XML and hands each entry element to ParseAsxEntry.
 * Songs are held by smart pointers until the list accepts them, so every early exit frees what was
 * built so far.
 */
#include "core/AsxPlaylist.h"

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/RegularFile.h"
#include "core/XmlFunctions.h"

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <memory>

ContentList* LoadAsxPlaylist(const wxString& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    // Silences wxWidgets' log messages until the function returns; the caller learns of a failure
    // from the null result alone.
    wxLogNull quiet;
    // The stream owns the descriptor from here on.
    wxFileInputStream stream(fd);
    return ReadAsxPlaylist(stream);
}

ContentList* ReadAsxPlaylist(wxInputStream& stream)
{
    if (!stream.IsOk())
        return nullptr;
    wxXmlDocument document;
    {
        wxLogNull quiet;
        if (!LoadXmlDocument(document, stream))
            return nullptr;
    }
    wxXmlNode* root = document.GetRoot();
    // The root and entry names must match in exactly this case, unlike the element names inside an
    // entry, which are compared in upper case.
    if (!root || root->GetName() != wxS("ASX"))
        return nullptr;

    // Created with the first usable entry, so a playlist without one returns null rather than an
    // empty list.
    std::unique_ptr<ContentList> list;
    for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != wxS("Entry"))
            continue;
        std::unique_ptr<CISong> song(ParseAsxEntry(child));
        if (!song)
            continue;
        if (!list) {
            list.reset(new ContentList);
            // Deleting the list leaves the songs alive; they pass to whoever takes them from it.
            list->SetOwnsItems(false);
        }
        // A repeated reference is dropped, not leaked.
        if (list->Add(song.get(), true))
            song.release();
    }
    return list.release();
}

CISong* ParseAsxEntry(wxXmlNode* entry)
{
    std::unique_ptr<CISong> song(new CISong);
    for (wxXmlNode* child = entry->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = child->GetName().Upper();
        if (name == wxS("TITLE")) {
            song->SetTitle(child->GetNodeContent());
        } else if (name == wxS("PARAM")) {
            wxString paramName, value;
            // A PARAM lacking either attribute is skipped, and only that one: the entry's other
            // children are still read.
            if (!child->GetAttribute(wxS("NAME"), &paramName) || !child->GetAttribute(wxS("VALUE"), &value))
                continue;
            paramName.MakeUpper();
            if (paramName == wxS("ARTIST"))
                song->SetArtist(value.wc_str());
            else if (paramName == wxS("ALBUM"))
                song->SetAlbum(value.wc_str());
            else if (paramName == wxS("COMPOSER"))
                song->SetComposer(value.wc_str());
            else if (paramName == wxS("GENRE"))
                song->SetGenre(value.wc_str());
        } else if (name == wxS("REF")) {
            // GetAttribute compares names exactly, so the attributes are walked by hand to accept
            // "href" as well as "HREF". The break leaves only this inner loop; a later REF sets
            // the path again.
            for (wxXmlAttribute* attribute = child->GetAttributes(); attribute; attribute = attribute->GetNext()) {
                if (attribute->GetName().Upper() == wxS("HREF")) {
                    song->SetPath(attribute->GetValue(), false);
                    break;
                }
            }
        } else if (name == wxS("ABSTRACT")) {
            song->SetComment(child->GetNodeContent());
        }
    }
    // A song without a path cannot be played or told apart, so its title and tags are discarded
    // with it.
    if (song->GetPath().empty())
        return nullptr;
    return song.release();
}
