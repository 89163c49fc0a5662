#pragma once
// A media back-end that plays nothing, registered under the class names the
// multi-engine control asks for: it records every load, reports loaded at
// once or when told, and reports play, pause and finished like an engine.
// The players' tests drive their bars with it. GUI thread.

#include "ui/wxMultiMediaCtrl.h"

#include <wx/mediactrl.h>
#include <wx/uri.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace test {

const wxChar* const MEDIA_BACKEND_NAMES[] = {wxS("wxGStreamerMediaBackend"), wxS("wxVLCBackend"),
                                             wxS("wxQTBackend")};

// What every fake does, and what they were asked; reset by FakeMediaEngines.
struct FakeMediaScript
{
    // Every load, as "engine:path" or "engine:<URI>".
    std::vector<wxString> loads;
    // Per engine: whether its fake refuses loads.
    bool refuses[3] = {};
    // Loaded is reported at once; otherwise when ReportLoaded is called.
    bool reportsLoaded = true;
    // Asked to play, the engine buffers for good, neither beginning nor
    // stopping: one that lost the error of media it cannot read.
    bool playStalls = false;
    wxLongLong duration = 60000;
    // Every seek and volume asked for, in order.
    std::vector<wxLongLong> seeks;
    std::vector<double> volumes;
};

inline FakeMediaScript g_fakeMedia;

class FakeMediaBackend : public wxMediaBackendCommonBase
{
public:
    explicit FakeMediaBackend(int engine) : m_engine(engine), m_position(1000 * (engine + 1)) { m_ctrl = nullptr; }

    bool CreateControl(wxControl* control, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxValidator& validator, const wxString& name) override
    {
        m_ctrl = wxStaticCast(control, wxMediaCtrl);
        return control->wxControl::Create(parent, id, pos, size, style, validator, name);
    }
    bool Load(const wxString& path) override { return Loaded(path); }
    bool Load(const wxURI& uri) override { return Loaded(wxS("<") + uri.BuildURI() + wxS(">")); }
    bool Play() override
    {
        if (g_fakeMedia.playStalls)
            return Pause();
        m_state = wxMEDIASTATE_PLAYING;
        QueuePlayEvent();
        return true;
    }
    bool Pause() override
    {
        m_state = wxMEDIASTATE_PAUSED;
        QueuePauseEvent();
        return true;
    }
    // Stopping rewinds, as the real engines do.
    bool Stop() override
    {
        m_state = wxMEDIASTATE_STOPPED;
        m_position = 0;
        return true;
    }
    wxMediaState GetState() override { return m_state; }
    wxLongLong GetPosition() override { return m_position; }
    bool SetPosition(wxLongLong where) override
    {
        g_fakeMedia.seeks.push_back(where);
        m_position = where;
        return true;
    }
    wxLongLong GetDuration() override { return g_fakeMedia.duration; }
    bool SetVolume(double volume) override
    {
        g_fakeMedia.volumes.push_back(volume);
        return volume <= 1.0;
    }

    void ReportLoaded() { NotifyMovieLoaded(); }
    void Finish()
    {
        m_state = wxMEDIASTATE_STOPPED;
        QueueFinishEvent();
    }
    // Stops on its own: all an engine that gives up on its media reports,
    // and what one at the media's end reports just before the finish.
    void ReportStop()
    {
        m_state = wxMEDIASTATE_STOPPED;
        QueueStopEvent();
    }
    void SetPositionMs(wxLongLong position) { m_position = position; }

    // The fake behind a control, or behind the multi-engine control's
    // current one; null when there is none.
    static FakeMediaBackend* Of(wxMediaCtrl* control)
    {
        struct Exposed : wxMediaCtrl
        {
            static wxMediaBackend* Imp(wxMediaCtrl* c) { return c->*&Exposed::m_imp; }
        };
        return control ? dynamic_cast<FakeMediaBackend*>(Exposed::Imp(control)) : nullptr;
    }
    static FakeMediaBackend* Of(wxMultiMediaCtrl* media)
    {
        return Of(wxDynamicCast(media->GetBackendHandle(), wxMediaCtrl));
    }

private:
    bool Loaded(const wxString& what)
    {
        g_fakeMedia.loads.push_back(wxString::Format("%d:%s", m_engine, what));
        if (g_fakeMedia.refuses[m_engine])
            return false;
        m_state = wxMEDIASTATE_STOPPED;
        if (g_fakeMedia.reportsLoaded)
            NotifyMovieLoaded();
        return true;
    }

    int m_engine;
    wxLongLong m_position;
    wxMediaState m_state = wxMEDIASTATE_STOPPED;
};

template <int Engine>
wxObject* MakeFakeMediaBackend()
{
    return new FakeMediaBackend(Engine);
}

// Holds a back-end class name for its life: by a fake, or by nothing; the
// class that had the name gets it back afterwards.
class ScopedBackendClass
{
public:
    ScopedBackendClass(int engine, bool fake) : m_setAside(wxClassInfo::FindClass(MEDIA_BACKEND_NAMES[engine]))
    {
        static const wxObjectConstructorFn makers[] = {&MakeFakeMediaBackend<0>, &MakeFakeMediaBackend<1>,
                                                       &MakeFakeMediaBackend<2>};
        if (m_setAside)
            Registry::Remove(m_setAside);
        if (fake)
            m_fake = std::make_unique<wxClassInfo>(MEDIA_BACKEND_NAMES[engine], wxCLASSINFO(wxMediaBackend), nullptr,
                                                   int(sizeof(FakeMediaBackend)), makers[engine]);
    }
    ~ScopedBackendClass()
    {
        m_fake.reset();
        if (m_setAside)
            Registry::Restore(m_setAside);
    }
    ScopedBackendClass(const ScopedBackendClass&) = delete;
    ScopedBackendClass& operator=(const ScopedBackendClass&) = delete;

private:
    // Only wxClassInfo itself may change the toolkit's class registry.
    struct Registry : wxClassInfo
    {
        static void Remove(wxClassInfo* info) { (info->*&Registry::Unregister)(); }
        static void Restore(wxClassInfo* info) { (info->*&Registry::Register)(); }
    };

    wxClassInfo* m_setAside;
    std::unique_ptr<wxClassInfo> m_fake;
};

// The engines given hold fakes, the others nothing, for the object's life;
// the script starts afresh.
class FakeMediaEngines
{
public:
    explicit FakeMediaEngines(std::initializer_list<int> fakes = {0, 1}) { Set(fakes); }

    void Set(std::initializer_list<int> fakes)
    {
        Restore();
        g_fakeMedia = FakeMediaScript();
        for (int engine = 0; engine < 3; ++engine)
            m_classes[engine] = std::make_unique<ScopedBackendClass>(
                engine, std::find(fakes.begin(), fakes.end(), engine) != fakes.end());
    }

    // The real back-ends again.
    void Restore()
    {
        for (auto& held : m_classes)
            held.reset();
    }

private:
    std::unique_ptr<ScopedBackendClass> m_classes[3];
};

} // namespace test
