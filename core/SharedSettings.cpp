/*
 * Lets worker threads read the settings without touching the configuration object, which stays
 * with the GUI thread. Publish() copies all entries into a map that is not changed afterwards and
 * swaps it in under a mutex; reads on the GUI thread go to the live configuration, reads elsewhere
 * to the latest map. Changes run on the GUI thread and end in SaveSettings(), which publishes
 * anew.
 */
#include "core/SharedSettings.h"

#include "core/SettingsFile.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/thread.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Entries = std::map<wxString, wxString>;

struct Published
{
    // Guards the pointer alone; the map behind it is constant and needs no lock.
    std::mutex mutex;
    std::shared_ptr<const Entries> entries;
};

Published& GetPublished()
{
    static Published published;
    return published;
}

// Gives the absolute path used as key: "/" and "Volume" make "/Volume", "/Web" and "Login" make
// "/Web/Login".
wxString JoinEntry(const wxString& group, const wxString& name)
{
    return group == wxS("/") ? group + name : group + wxS("/") + name;
}

// Leaves the configuration's current path moved, so the caller has to restore it.
void CopyGroup(wxConfigBase& config, const wxString& group, Entries& entries)
{
    config.SetPath(group);
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie)) {
        wxString value;
        if (config.Read(name, &value))
            entries[JoinEntry(group, name)] = value;
    }
    // The listing follows the current path, which the recursion changes, so the child groups are
    // collected before any is entered.
    std::vector<wxString> groups;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie))
        groups.push_back(JoinEntry(group, name));
    for (const wxString& child : groups)
        CopyGroup(config, child, entries);
}

// The entry from the copy the workers read.
bool ReadPublished(const wxString& entry, wxString* value)
{
    // This reference keeps the map alive during the search, even if Publish() swaps in another
    // meanwhile.
    std::shared_ptr<const Entries> entries;
    {
        Published& published = GetPublished();
        std::lock_guard<std::mutex> lock(published.mutex);
        entries = published.entries;
    }
    // Nothing has been published yet.
    if (!entries)
        return false;
    // Workers must give the absolute path: "Web/Login" without its leading slash is not found.
    const auto found = entries->find(entry);
    if (found == entries->end())
        return false;
    *value = found->second;
    return true;
}

void ApplyChange(const std::function<void(wxConfigBase&)>& change)
{
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return;
    change(*config);
    SaveSettings();
}

} // namespace

void SharedSettings::Publish()
{
    // Built before the lock is taken, so readers wait for the swap and not for the copying.
    auto entries = std::make_shared<Entries>();
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        const wxString path = config->GetPath();
        CopyGroup(*config, wxS("/"), *entries);
        config->SetPath(path);
    }
    Published& published = GetPublished();
    std::lock_guard<std::mutex> lock(published.mutex);
    published.entries = std::move(entries);
}

bool SharedSettings::Read(const wxString& entry, wxString* value)
{
    value->clear();
    if (!wxThread::IsMain())
        return ReadPublished(entry, value);
    const wxConfigBase* config = wxConfigBase::Get(false);
    return config && config->Read(entry, value);
}

wxString SharedSettings::Read(const wxString& entry, const wxString& fallback)
{
    wxString value;
    if (!wxThread::IsMain())
        return ReadPublished(entry, &value) ? value : fallback;
    const wxConfigBase* config = wxConfigBase::Get(false);
    return config ? config->Read(entry, fallback) : fallback;
}

long SharedSettings::ReadLong(const wxString& entry, long fallback)
{
    if (wxThread::IsMain()) {
        const wxConfigBase* config = wxConfigBase::Get(false);
        return config ? config->Read(entry, fallback) : fallback;
    }
    wxString text;
    // "42 " gives 42; "4x" or a missing entry gives the fallback.
    long value = 0;
    // As the configuration reads a number: trailing blanks allowed.
    return ReadPublished(entry, &text) && text.Trim().ToLong(&value) ? value : fallback;
}

// From a worker the change is queued and runs after this returns, so whatever it captures must
// live until then, and a read straight afterwards may still give the old value.
void SharedSettings::Change(std::function<void(wxConfigBase&)> change)
{
    if (wxThread::IsMain())
        ApplyChange(change);
    else if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->CallAfter([change] { ApplyChange(change); });
}
