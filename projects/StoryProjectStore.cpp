/*
 * Keeps the story books and diaries in one XML index, finds their pages and page layouts, and
 * removes projects and chapters together with their text files. Two documents are held, the
 * stories index and the templates; lookups hand out nodes that stay owned by them, so a node is
 * dead once its project or chapter is deleted. Page lookups start from the current project name
 * and type, which the owner must set first, and for a diary also from the sorted entry dates,
 * which ReloadEntryDates fills from the chapter ids. Page numbers thus depend on that list being
 * up to date. Deletions write the index at once, while InsertChapter leaves saving to the caller.
 */
#include "projects/StoryProjectStore.h"

#include "core/GraphicsFolder.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/XmlFunctions.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

// The position of a name equals its wxDateTime::Month value, January being 0; FormatDiaryId and
// ParseDiaryId both index by it, so the order must not change.
const wxChar* const kMonths[] = {wxS("Jan"), wxS("Feb"), wxS("Mar"), wxS("Apr"), wxS("May"), wxS("Jun"),
                                 wxS("Jul"), wxS("Aug"), wxS("Sep"), wxS("Oct"), wxS("Nov"), wxS("Dec")};

// Attributes whose value is the path of a text file, on project and chapter elements alike.
// DeleteFieldFiles walks this list, so a new text field must be added here for its file to be
// deleted too.
const wxChar* const kFieldAttributes[] = {wxS("title"), wxS("body"), wxS("date"), wxS("author")};

// The cover's label in the user's language. ListPages puts it in the list and InsertChapter
// compares against it, so both must take it from here to match.
wxString CoverPage()
{
    return _("Cover page");
}

bool SameName(const wxString& a, const wxString& b)
{
    return a.Lower() == b.Lower();
}

wxXmlNode* FirstChild(wxXmlNode* node, const wxString& name)
{
    // A null node gives null, which lets a lookup be chained on a project or root that may be
    // missing. NextSibling has no such check and needs a real node.
    return node ? FindChildElement(node->GetChildren(), name) : nullptr;
}

wxXmlNode* NextSibling(wxXmlNode* node, const wxString& name)
{
    return FindChildElement(node->GetNext(), name);
}

// An absolute path with "." and ".." resolved, for comparing folders.
wxString NormalisedFolder(const wxString& folder)
{
    // DirName takes the last part as a folder as well, and GetPath leaves out the closing
    // separator, so two results can be compared as plain strings.
    wxFileName name = wxFileName::DirName(folder);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name.GetPath();
}

bool IsRealFolder(const wxString& path)
{
    // lstat looks at the entry itself, so a symbolic link to a folder does not count as a folder.
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int CompareEntryDates(const wxDateTime& a, const wxDateTime& b)
{
    // Both dates must be valid, since wxDateTime cannot compare invalid ones; AddEntryDate sorts
    // out invalid dates before they get here.
    if (a.IsLaterThan(b))
        return 1;
    return a.IsEqualTo(b) ? 0 : -1;
}

StoryProjectStore::StoryProjectStore()
{
    // Field files are rich-text XML, which the toolkit reads only once told how.
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
    // Both results are dropped: a store without an index or templates still answers, with empty
    // lists, null nodes and zero rectangles.
    LoadStories();
    LoadTemplates();
}

wxString StoryProjectStore::FormatDiaryId(const wxDateTime& date)
{
    if (!date.IsValid())
        return wxString();
    // The day has two digits, so that the text keeps the fixed columns ParseDiaryId reads. An
    // invalid date gives an empty text.
    return wxString::Format(wxS("%s %02d, %04d"), kMonths[date.GetMonth()], date.GetDay(), date.GetYear());
}

wxDateTime StoryProjectStore::ParseDiaryId(const wxString& id)
{
    wxDateTime date;
    const wxString month = id.Left(3);
    long day = 0;
    long year = 0;
    // Columns in "Mar 03, 2011": month at 0, space at 3, day at 4, comma and space at 6, year from
    // 8 to the end at 12. The length is tested before the characters are indexed, so a short id
    // falls through to the next month.
    for (int index = 0; index < 12; ++index) {
        if (month != kMonths[index] || id.length() < 6 || id[3] != ' ' || id.substr(6, 2) != wxS(", "))
            continue;
        // An id of the right shape with an impossible day, such as "Feb 30, 2011", where 30 is
        // more than 28, leaves the date invalid and is returned so, without trying the user's
        // month names.
        if (id.substr(4, 2).ToLong(&day) && id.Mid(8).ToLong(&year) && id.length() == 12 && day >= 1 &&
            day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(index), static_cast<int>(year)))
            date.Set(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(index),
                     static_cast<int>(year));
        return date;
    }
    // Entries written in the user's own month names.
    wxString::const_iterator end;
    // The epoch date supplies the parts the format does not name, and ResetTime then sets
    // midnight. The end iterator must reach the end of the id, so text left over after the year
    // makes it invalid.
    if (!date.ParseFormat(id, wxS("%b %d, %Y"), wxDateTime(static_cast<time_t>(0)), &end) || end != id.end())
        return wxDateTime();
    return date.ResetTime();
}

wxString StoryProjectStore::MakeFileName(const wxString& name)
{
    wxString safe = name;
    // The loop variable is a reference into the string, so assigning to it changes the copy:
    // "a/b:c" becomes "a-b-c".
    for (wxUniCharRef character : safe) {
        if (wxString(wxS("*?\\/:<>|\"")).Find(character) != wxNOT_FOUND)
            character = '-';
    }
    // ".." would name the parent folder, so it becomes "--"; a name with other characters beside
    // its dots, such as "v1.2", keeps them. An empty name stays empty.
    if (!safe.empty() && safe.find_first_not_of('.') == wxString::npos)
        safe = wxString('-', safe.length());
    return safe;
}

wxString StoryProjectStore::GetProjectFolder(const wxString& projectName)
{
    return JoinPath(JoinPath(GetUserDataFolder(), wxS("StoryMaker")), MakeFileName(projectName));
}

wxString StoryProjectStore::GetFieldFilePath(const wxString& projectName, const wxString& pageId,
                                             const wxString& field)
{
    // The page id and field are joined before the clean-up and the extension is added after it, so
    // a slash in an id cannot lead into another folder: page "1/2" and field "body" give
    // "1-2_body.xml".
    return JoinPath(GetProjectFolder(projectName), MakeFileName(pageId + wxS("_") + field) + wxS(".xml"));
}

wxString StoryProjectStore::GetStoriesFilePath()
{
    const wxString folder = JoinPath(GetUserDataFolder(), wxS("StoryMaker"));
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    return JoinPath(folder, wxS("Stories.xml"));
}

bool StoryProjectStore::LoadStories()
{
    // A loaded index is kept, so calling again does not throw away changes that are not saved yet.
    if (m_storiesDoc.GetRoot())
        return true;
    const wxString path = GetStoriesFilePath();
    if (!wxFileName::FileExists(path)) {
        // The first run writes an empty index and then reads it back below like an existing one.
        m_storiesDoc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("projects")));
        if (!Save()) {
            // DetachRoot hands the node to the caller, hence the delete. With no root left, a
            // later call starts over instead of taking the unsaved index for a loaded one.
            delete m_storiesDoc.DetachRoot();
            return false;
        }
    }
    if (LoadXmlDocument(m_storiesDoc, path))
        return true;
    wxLogError(wxS("The story index %s could not be read; it is left as it is."), path);
    return false;
}

bool StoryProjectStore::LoadTemplates()
{
    if (m_templatesDoc.GetRoot())
        return true;
    const GraphicsFolder* graphics = GetGraphicsFolderInstance();
    const wxString path = graphics ? graphics->FindGraphicsFile(wxS("Templates.xml"), wxS("MyDiary"))
                                   : GetGraphicsFolder() + wxS("MyDiary/Templates.xml");
    // Templates are optional: a missing or unreadable file gives false without a message to the
    // user.
    wxLogNull quiet;
    return wxFileName::FileExists(path) && LoadXmlDocument(m_templatesDoc, path);
}

bool StoryProjectStore::Save()
{
    // This check protects a file that could not be read: no root was loaded, so nothing is written
    // over it.
    if (!m_storiesDoc.GetRoot())
        return false;
    m_storiesDoc.SetVersion(wxS("1.0"));
    m_storiesDoc.SetFileEncoding(wxS("utf-8"));
    ReplacingFileStream out(GetStoriesFilePath());
    // Commit comes last and is reached only when the stream opened and the document was written in
    // full; a failure before it leaves the old index in place.
    return out.IsOk() && m_storiesDoc.Save(out, 1) && out.Commit();
}

bool StoryProjectStore::ListProjects(int type, wxArrayString& names) const
{
    // Names are added to what the array already holds, unlike in ListPages, which clears it first.
    // Projects without a type attribute are left out.
    for (wxXmlNode* project = FirstChild(m_storiesDoc.GetRoot(), wxS("project")); project;
         project = project->GetNext()) {
        if (project->GetName().Lower() == wxS("project") && project->HasAttribute(wxS("type")) &&
            GetXmlAttrInt(project, wxS("type")) == type)
            names.Add(project->GetAttribute(wxS("name")));
    }
    return true;
}

wxXmlNode* StoryProjectStore::FindProject(const wxString& name) const
{
    for (wxXmlNode* project = FirstChild(m_storiesDoc.GetRoot(), wxS("project")); project;
         project = project->GetNext()) {
        // A book and a diary may carry the same name, so the type has to match as well.
        if (GetXmlAttrInt(project, wxS("type")) == m_projectType &&
            SameName(project->GetAttribute(wxS("name")), name))
            return project;
    }
    return nullptr;
}

wxString StoryProjectStore::GetProjectFolderOf(wxXmlNode* project) const
{
    return NormalisedFolder(GetProjectFolder(project->GetAttribute(wxS("name"))));
}

void StoryProjectStore::DeleteFieldFile(const wxString& projectFolder, const wxString& path) const
{
    if (path.empty())
        return;
    wxFileName file(path);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    struct stat info;
    // The folder must be the normalised one from GetProjectFolderOf, as it is compared as text.
    // Equal paths mean the file lies directly in the folder, and lstat turns down links and
    // folders, so a path in the index that points elsewhere deletes nothing.
    if (file.GetPath() != projectFolder || !IsRealFolder(projectFolder) ||
        lstat(file.GetFullPath().fn_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    wxLogNull quiet;
    wxRemoveFile(file.GetFullPath());
}

void StoryProjectStore::DeleteFieldFiles(const wxString& projectFolder, wxXmlNode* element) const
{
    for (const wxChar* attribute : kFieldAttributes)
        DeleteFieldFile(projectFolder, element->GetAttribute(attribute));
}

bool StoryProjectStore::DeleteProject(const wxString& name)
{
    wxXmlNode* project = FindProject(name);
    if (!project)
        return false;
    // The folder and the paths are read from the element's attributes, so the files have to go
    // before the element does.
    const wxString folder = GetProjectFolderOf(project);
    DeleteFieldFiles(folder, project);
    while (wxXmlNode* chapter = FirstChild(project, wxS("chapter"))) {
        DeleteChapterElement(chapter);
        // DeleteChapterElement also returns false when the chapter is gone but saving failed, so
        // its result cannot steer the loop. If the first chapter is still the same one, it could
        // not be removed, and going on would never end.
        if (FirstChild(project, wxS("chapter")) == chapter)
            break;
    }
    const wxString author = project->GetAttribute(wxS("author"));
    // The folder is removed only when the author file was kept in it. Rmdir without flags takes
    // away just an empty folder, so other files in there keep it alive.
    if (!author.empty() && NormalisedFolder(wxFileName(author).GetPath()) == folder && IsRealFolder(folder)) {
        wxLogNull quiet;
        wxFileName::Rmdir(folder);
    }
    if (!m_storiesDoc.GetRoot()->RemoveChild(project))
        return false;
    delete project;
    return Save();
}

int StoryProjectStore::CountChapters() const
{
    wxXmlNode* project = FindProject(m_projectName);
    // -1 tells a missing project from a project without chapters, which gives 0.
    if (!project)
        return -1;
    int count = 0;
    for (wxXmlNode* chapter = FirstChild(project, wxS("chapter")); chapter; chapter = NextSibling(chapter, wxS("chapter")))
        ++count;
    return count;
}

bool StoryProjectStore::ListPages(wxArrayString& pages) const
{
    pages.Clear();
    // The cover is added before the project is looked up, so the list holds it even when the
    // result is false.
    pages.Add(CoverPage());
    wxXmlNode* project = FindProject(m_projectName);
    if (!project)
        return false;
    for (wxXmlNode* chapter = FirstChild(project, wxS("chapter")); chapter; chapter = chapter->GetNext())
        pages.Add(chapter->GetAttribute(wxS("id")));
    return true;
}

wxString StoryProjectStore::GetLastChapterId() const
{
    wxXmlNode* last = nullptr;
    for (wxXmlNode* chapter = FirstChild(FindProject(m_projectName), wxS("chapter")); chapter;
         chapter = NextSibling(chapter, wxS("chapter")))
        last = chapter;
    return last ? last->GetAttribute(wxS("id")) : wxString();
}

wxXmlNode* StoryProjectStore::FindChapter(const wxString& id) const
{
    for (wxXmlNode* chapter = FirstChild(FindProject(m_projectName), wxS("chapter")); chapter;
         chapter = chapter->GetNext()) {
        if (SameName(chapter->GetAttribute(wxS("id")), id))
            return chapter;
    }
    return nullptr;
}

bool StoryProjectStore::InsertChapter(const wxString& id, const wxString& after)
{
    wxXmlNode* project = FindProject(m_projectName);
    if (after.empty() || !project)
        return false;
    if (after == CoverPage()) {
        auto* chapter = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("chapter"));
        chapter->AddAttribute(wxS("id"), id);
        // Placed before the first child, the new chapter becomes page 1 of a book and moves the
        // others up by one.
        project->InsertChild(chapter, project->GetChildren());
        return true;
    }
    wxXmlNode* previous = FindChapter(after);
    if (!previous || !previous->GetNext())
        return false;
    auto* chapter = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("chapter"));
    chapter->AddAttribute(wxS("id"), id);
    project->InsertChildAfter(chapter, previous);
    return true;
}

bool StoryProjectStore::DeleteChapter(const wxString& id)
{
    return DeleteChapterElement(FindChapter(id));
}

bool StoryProjectStore::DeleteChapterElement(wxXmlNode* chapter)
{
    if (!chapter)
        return false;
    wxXmlNode* project = chapter->GetParent();
    if (!project)
        return false;
    // The paths stand in the chapter's attributes, so its files are deleted while it still exists.
    DeleteFieldFiles(GetProjectFolderOf(project), chapter);
    if (!project->RemoveChild(chapter))
        return false;
    // RemoveChild only unlinks the node, so it must be freed here. The caller's pointer is dead
    // from now on, even when the save below fails and the result is false.
    delete chapter;
    return Save();
}

wxXmlNode* StoryProjectStore::FindPage(int page) const
{
    wxXmlNode* project = FindProject(m_projectName);
    if (!project || page < 0)
        return nullptr;
    if (page == 0)
        return project;
    wxString id;
    if (m_projectType == TYPE_DIARY) {
        if (static_cast<size_t>(page) > m_entryDates.size())
            return nullptr;
        // Diary pages follow the sorted dates and not the order of the chapters in the file. With
        // entries for 3 and 7 March 2011, page 2 looks for the id "Mar 07, 2011" wherever it
        // stands.
        id = FormatDiaryId(m_entryDates[page - 1]);
    }
    int index = 0;
    for (wxXmlNode* chapter = FirstChild(project, wxS("chapter")); chapter;
         chapter = NextSibling(chapter, wxS("chapter"))) {
        ++index;
        if (m_projectType == TYPE_DIARY ? chapter->GetAttribute(wxS("id")) == id : index == page)
            return chapter;
    }
    return nullptr;
}

wxString StoryProjectStore::GetPageField(int page, const wxString& attribute) const
{
    wxXmlNode* element = FindPage(page);
    // A missing page and a missing attribute both read as an empty text.
    return element ? element->GetAttribute(attribute) : wxString();
}

wxColour StoryProjectStore::GetPageColour(int page) const
{
    const wxString text = GetPageField(page, wxS("color"));
    // Without a colour the default wxColour is returned, which is not IsOk, so callers can tell it
    // from black.
    return text.empty() ? wxColour() : wxColour(text);
}

bool StoryProjectStore::LoadPageText(const wxString& field, int page, wxRichTextBuffer& buffer) const
{
    const wxString path = GetPageField(page, field);
    wxLogNull quiet;
    // The checks stop at the first failure, so the buffer is loaded only from an existing file
    // that has passed the depth check.
    return !path.empty() && wxFileName::FileExists(path) && IsXmlFileDepthWithin(path) &&
           buffer.LoadFile(path, wxRICHTEXT_TYPE_XML);
}

wxXmlNode* StoryProjectStore::GetTemplateSection(bool cover) const
{
    return FirstChild(m_templatesDoc.GetRoot(), cover ? wxS("CoverTemplates") : wxS("Templates"));
}

wxXmlNode* StoryProjectStore::FindTemplate(wxXmlNode* section, const wxString& name)
{
    for (wxXmlNode* found = FirstChild(section, wxS("template")); found; found = NextSibling(found, wxS("template"))) {
        if (found->GetAttribute(wxS("name")) == name)
            return found;
    }
    return nullptr;
}

wxXmlNode* StoryProjectStore::GetDefaultTemplate(bool cover) const
{
    return FirstChild(GetTemplateSection(cover), m_projectType == TYPE_DIARY ? wxS("default") : wxS("defaultBook"));
}

wxXmlNode* StoryProjectStore::GetPageLayout(int page) const
{
    // A negative page counts as the cover: -1 reads the project's template name and looks it up in
    // the cover section.
    const wxString name = GetPageTemplate(std::max(page, 0));
    if (name.empty())
        return nullptr;
    return FirstChild(FindTemplate(GetTemplateSection(page < 1), name), wxS("layout"));
}

wxRect StoryProjectStore::GetImageRect(int page) const
{
    wxXmlNode* layout = GetPageLayout(page);
    for (wxXmlNode* box = layout ? layout->GetChildren() : nullptr; box; box = box->GetNext()) {
        if (box->GetAttribute(wxS("type")) == wxS("Image"))
            return ReadLayoutRect(box);
    }
    return wxRect();
}

wxRect StoryProjectStore::GetTextBoxRect(const wxString& field, int page) const
{
    wxXmlNode* layout = GetPageLayout(page);
    for (wxXmlNode* box = layout ? layout->GetChildren() : nullptr; box; box = box->GetNext()) {
        if (box->GetAttribute(wxS("type")) == wxS("RichText") && box->GetAttribute(wxS("src")) == field)
            return ReadLayoutRect(box);
    }
    return wxRect();
}

wxRect StoryProjectStore::ReadLayoutRect(wxXmlNode* box)
{
    return wxRect(GetXmlAttrInt(box, wxS("posX")), GetXmlAttrInt(box, wxS("posY")), GetXmlAttrInt(box, wxS("width")),
                  GetXmlAttrInt(box, wxS("height")));
}

bool StoryProjectStore::GetTemplateMargins(int& horizontal, int& vertical) const
{
    // The defaults are set first and replaced one by one: a root with only MarginHoriz="60" gives
    // 60 and 40, and true.
    horizontal = 40;
    vertical = 40;
    wxXmlNode* root = m_templatesDoc.GetRoot();
    if (!root)
        return false;
    if (root->HasAttribute(wxS("MarginHoriz")))
        horizontal = GetXmlAttrInt(root, wxS("MarginHoriz"));
    if (root->HasAttribute(wxS("MarginVert")))
        vertical = GetXmlAttrInt(root, wxS("MarginVert"));
    return true;
}

void StoryProjectStore::AddEntryDate(const wxDateTime& date)
{
    if (!date.IsValid())
        return;
    // The binary search relies on the vector being sorted already. A date that is there already is
    // inserted again, so callers who want one entry a day ask HasEntryDate first.
    const auto place = std::lower_bound(m_entryDates.begin(), m_entryDates.end(), date,
                                        [](const wxDateTime& a, const wxDateTime& b) {
                                            return CompareEntryDates(a, b) < 0;
                                        });
    m_entryDates.insert(place, date);
}

bool StoryProjectStore::HasEntryDate(const wxDateTime& date) const
{
    return std::any_of(m_entryDates.begin(), m_entryDates.end(),
                       [&date](const wxDateTime& entry) { return date.IsValid() && entry.IsEqualTo(date); });
}

bool StoryProjectStore::ReloadEntryDates()
{
    if (m_projectType != TYPE_DIARY)
        return false;
    // Cleared before the project is looked up, so a missing diary leaves no dates of the previous
    // one. For a book the dates stay untouched.
    m_entryDates.clear();
    wxXmlNode* project = m_projectName.empty() ? nullptr : FindProject(m_projectName);
    if (!project)
        return false;
    for (wxXmlNode* chapter = FirstChild(project, wxS("chapter")); chapter; chapter = chapter->GetNext()) {
        const wxString id = chapter->GetAttribute(wxS("id"));
        // An id that cannot be read as a date gives an invalid one, which AddEntryDate drops, so
        // that entry gets no page number.
        if (!id.empty())
            AddEntryDate(ParseDiaryId(id));
    }
    return true;
}
