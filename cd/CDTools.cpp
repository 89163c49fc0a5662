/*
 * Locates the external disc tools and prepares the command that rips tracks with one of them.
 */
#include "cd/CDTools.h"

#include "cd/LaunchCommandLineThread.h"
#include "core/ProgramFolders.h"

#include <wx/config.h>
#include <wx/filename.h>

const wxChar* const CD_RECORDER_TOOL = wxS("wodim");
const wxChar* const CD_RIPPER_TOOL = wxS("icedax");
const wxChar* const CD_IMAGE_TOOL = wxS("genisoimage");

wxString FindCDTool(const wxString& name)
{
    // Passing false keeps wxConfigBase from creating a configuration just for this lookup; without
    // one the folder counts as unset.
    wxConfigBase* config = wxConfigBase::Get(false);
    const wxString folder = config ? config->Read(wxS("/Paths/CDTools"), wxString()) : wxString();
    if (!folder.empty()) {
        const wxString resolved = wxFileName(folder).IsAbsolute() ? folder : ResolveProgramPath(folder);
        const wxString candidate = JoinPath(resolved, name);
        // A configured folder that lacks the tool is no error: the plain name is returned, as with
        // no folder set.
        if (wxFileName::IsFileExecutable(candidate))
            return candidate;
    }
    return name;
}

LaunchCommandLineThread* CreateRipCommand(const wxString& deviceAddress, const wxString& tracks,
                                          LaunchCommandLineListener* listener)
{
    wxArrayString arguments;
    // The order matters: the device follows "-D", and the closing "-" makes the ripper write to
    // standard output, which RAW_OUTPUT goes with.
    for (const wxString& argument :
         {wxString(wxS("-H")), wxString(wxS("-D")), deviceAddress, tracks, wxString(wxS("-"))})
        arguments.Add(argument);
    auto* command = new LaunchCommandLineThread(FindCDTool(CD_RIPPER_TOOL), arguments, listener, true);
    command->SetFlags(LaunchCommandLineThread::RAW_OUTPUT);
    command->SetMayExit(false);
    return command;
}
