#pragma once
// The small process-wide record beside the skin: how many tool windows are
// open, and the language the tag lookups search in. GUI thread for writing;
// the lookup threads only read the search language.

class AppState
{
public:
    // Published through GetAppState.
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Kept by the tool-window base as its windows come and go.
    void AddToolWindow() { ++m_toolWindows; }
    void RemoveToolWindow() { --m_toolWindows; }
    int GetToolWindowCount() const { return m_toolWindows; }

    // Two ASCII letters of a language code, first letter * 256 + second
    // (0x656E for "en").
    int GetSearchLanguage() const { return m_searchLanguage; }
    void SetSearchLanguage(int code) { m_searchLanguage = code; }

private:
    int m_toolWindows = 0;
    int m_searchLanguage = 0;
};

// The application's record; null before it exists and after it is gone.
AppState* GetAppState();
