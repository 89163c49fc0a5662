/*
 * Creates up to three media controls in one panel, one slot per engine, and keeps at most one of
 * them shown. Load derives an engine from the scheme or file extension, SelectBackend switches the
 * panel to its control, and LoadWith falls back from QuickTime to libvlc. The other calls go to
 * the control in slot m_current, which is -1 until a first engine is selected, so Create must come
 * before Load and Load before Play.
 */
#include "ui/wxMultiMediaCtrl.h"

#include "ui/wxVLCBackend.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/uri.h>

#include <initializer_list>

wxIMPLEMENT_DYNAMIC_CLASS(wxMultiMediaCtrl, wxPanel);

namespace {

// The back-end class name of an engine.
wxString GetEngineBackend(int engine)
{
    switch (engine) {
    case wxMultiMediaCtrl::ENGINE_DEFAULT:
        return wxMEDIABACKEND_GSTREAMER;
    case wxMultiMediaCtrl::ENGINE_VLC:
        return wxCLASSINFO(wxVLCBackend)->GetClassName();
    default:
        // Just a name to look up: Create skips the engine when no such class is registered.
        return wxS("wxQTBackend");
    }
}

// MP3 streams went to libvlc on one operating-system version that has no
// counterpart here (the kernel's version number means something else).
bool PlaysMp3StreamsOnVLC()
{
    return false;
}

// One pointer for the whole program: replacing it changes the choice for every control.
wxMultiMediaCtrl::PlatformTest g_mp3StreamTest = &PlaysMp3StreamsOnVLC;

} // namespace

bool wxMultiMediaCtrl::IsStreamPath(const wxString& path)
{
    // The prefixes are matched in lower case only; any other path is judged as a file.
    return path.StartsWith(wxS("http://")) || path.StartsWith(wxS("mms://"));
}

wxMultiMediaCtrl::wxMultiMediaCtrl(wxWindow* parent, wxWindowID id, const wxString& fileName, const wxPoint& pos,
                                   const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, fileName, pos, size, style, validator, name);
}

wxMultiMediaCtrl::~wxMultiMediaCtrl()
{
    // The child controls still exist here, as the base class destroys them after this body has
    // run.
    if (m_current >= 0)
        m_controls[m_current]->Stop();
}

wxMultiMediaCtrl::PlatformTest wxMultiMediaCtrl::SetMp3StreamTest(PlatformTest test)
{
    const PlatformTest previous = g_mp3StreamTest;
    g_mp3StreamTest = test;
    return previous;
}

bool wxMultiMediaCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& fileName, const wxPoint& pos,
                              const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                         wxS("panel")))
        return false;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    for (int engine = 0; engine < ENGINE_COUNT; ++engine) {
        // A back-end that is not registered, or refuses, leaves its slot empty.
        const wxString backend = GetEngineBackend(engine);
        // Looked up by name first, so that no control is built for an engine that is not there.
        if (!wxClassInfo::FindClass(backend))
            continue;
        auto* control = new wxMediaCtrl;
        if (!control->Create(this, id, fileName, pos, size, style, backend, validator, name)) {
            delete control;
            continue;
        }
        control->Hide();
        // All the controls share the sizer, which gives hidden windows no room, so the one shown
        // fills the panel.
        GetSizer()->Add(control, 1, wxEXPAND | wxALL, 0);
        m_controls[engine] = control;
    }
    // Without the default engine nothing is selected yet, and m_current stays -1 until a Load
    // selects one.
    if (m_controls[ENGINE_DEFAULT]) {
        SelectBackend(ENGINE_DEFAULT);
        Layout();
    }
    return true;
}

int wxMultiMediaCtrl::ChooseBackendForPath(const wxString& path) const
{
    if (IsStreamPath(path))
        return ChooseBackendForURI(wxURI(path));
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension, wxPATH_NATIVE);
    // Lower-cased to match the lists below: "Film.MOV" gives "mov" and so the QuickTime engine.
    extension.MakeLower();
    for (const wxChar* quickTime : {wxS("m4a"), wxS("m4p"), wxS("mov"), wxS("m4v"), wxS("3gp"), wxS("3g2"), wxS("mp4")})
        if (extension == quickTime)
            return ENGINE_QUICKTIME;
    if (extension == wxS("flv") || extension == wxS("ogg") || extension == wxS("flac"))
        return ENGINE_VLC;
    return ENGINE_DEFAULT;
}

int wxMultiMediaCtrl::ChooseBackendForURI(const wxURI& uri) const
{
    // An mms stream stays on the default engine whatever its extension.
    if (uri.GetScheme() != wxS("http"))
        return ENGINE_DEFAULT;
    wxString extension;
    wxFileName::SplitPath(uri.GetPath(), nullptr, nullptr, &extension, wxPATH_UNIX);
    extension.MakeLower();
    if (extension == wxS("flac") || extension == wxS("ogg") || (extension == wxS("mp3") && g_mp3StreamTest()))
        return ENGINE_VLC;
    return ENGINE_DEFAULT;
}

bool wxMultiMediaCtrl::SelectBackend(int index)
{
    // Tested before the current control is touched, so a refused index leaves it shown and
    // playing.
    if (index < 0 || index >= ENGINE_COUNT || !m_controls[index])
        return false;
    if (m_current >= 0) {
        m_controls[m_current]->Stop();
        m_controls[m_current]->Hide();
    }
    m_current = index;
    m_controls[m_current]->Show();
    // The sizer passed over the new control while it was hidden; laying out again gives it the
    // panel's area.
    Layout();
    return true;
}

// Takes the load step as a callable, so that files and URIs share one fallback. With no QuickTime
// control, a "mov" file fails the first selection, passes the engine test and is loaded in slot 1.
// A "flac" file with no libvlc control returns false at once.
template <typename LoadOn>
bool wxMultiMediaCtrl::LoadWith(int engine, LoadOn load)
{
    if (SelectBackend(engine)) {
        if (load(m_controls[m_current]))
            return true;
        // The selection has just succeeded, so m_current equals engine here.
        if (m_current != ENGINE_QUICKTIME)
            return false;
    } else if (engine != ENGINE_QUICKTIME) {
        return false;
    }
    // libvlc plays what the QuickTime engine lacks or refuses.
    return SelectBackend(ENGINE_VLC) && load(m_controls[m_current]);
}

bool wxMultiMediaCtrl::Load(const wxString& path)
{
    if (IsStreamPath(path))
        return Load(wxURI(path));
    return LoadWith(ChooseBackendForPath(path), [&path](wxMediaCtrl* control) { return control->Load(path); });
}

bool wxMultiMediaCtrl::Load(const wxURI& uri)
{
    return LoadWith(ChooseBackendForURI(uri), [&uri](wxMediaCtrl* control) { return control->Load(uri); });
}

bool wxMultiMediaCtrl::Play()
{
    // Testing the index is enough for this and the calls below: SelectBackend sets m_current only
    // to a filled slot, and no slot is emptied later.
    return m_current >= 0 && m_controls[m_current]->Play();
}

bool wxMultiMediaCtrl::Pause()
{
    return m_current >= 0 && m_controls[m_current]->Pause();
}

bool wxMultiMediaCtrl::Stop()
{
    return m_current >= 0 && m_controls[m_current]->Stop();
}

wxFileOffset wxMultiMediaCtrl::Seek(wxFileOffset where, wxSeekMode mode)
{
    return m_current >= 0 ? m_controls[m_current]->Seek(where, mode) : wxInvalidOffset;
}

wxFileOffset wxMultiMediaCtrl::Tell()
{
    return m_current >= 0 ? m_controls[m_current]->Tell() : wxInvalidOffset;
}

wxFileOffset wxMultiMediaCtrl::Length()
{
    return m_current >= 0 ? m_controls[m_current]->Length() : wxInvalidOffset;
}

wxMediaState wxMultiMediaCtrl::GetState()
{
    return m_current >= 0 ? m_controls[m_current]->GetState() : wxMEDIASTATE_STOPPED;
}

bool wxMultiMediaCtrl::SetVolume(double volume)
{
    return m_current >= 0 && m_controls[m_current]->SetVolume(volume);
}

wxWindow* wxMultiMediaCtrl::GetBackendHandle() const
{
    return m_current >= 0 ? m_controls[m_current] : nullptr;
}
