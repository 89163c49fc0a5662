#pragma once
// The library scan of one player type, run on a joinable thread of its own
// that is not registered with the application: the scan record keeps its
// state, the job carries what one start hands to the thread.

#include "devices/players/PlayerCodes.h"

#include <wx/thread.h>

#include <mutex>

class CPlayerProxy;
class CScanThread;
class CScanThreadInfo;

// What one start hands to the job function, which deletes it once read.
struct ScanJob
{
    PlayerScanCallback callback;
    void* userData;
    CPlayerProxy* proxy;
    CScanThreadInfo* record;
};

using ScanJobFunction = void (*)(ScanJob* job);

class CScanThreadInfo
{
public:
    CScanThreadInfo();
    virtual ~CScanThreadInfo();
    CScanThreadInfo(const CScanThreadInfo&) = delete;
    CScanThreadInfo& operator=(const CScanThreadInfo&) = delete;

    // Starts the job on a new thread; false (the record idle, the job
    // deleted) when the thread cannot be made.
    bool Start(ScanJob* job, ScanJobFunction function);
    // Asks the scan to stop, waits for its thread and forgets it: idle.
    void Stop();

    // Checked by the scan after every item: whether a record was given and
    // says stop.
    static bool IsStopAsked(CScanThreadInfo* record) { return record && (record->ShouldStop() || record->IsStopRequested()); }
    bool ShouldStop();
    bool IsStopRequested();
    bool IsFinished();
    bool HasThread();
    void SetFinished();

private:
    friend class CScanThread;

    std::mutex m_lock;
    ScanJobFunction m_function = nullptr;
    CScanThread* m_thread = nullptr;
    bool m_finished = true;
    bool m_stopRequested = false;
    ScanJob* m_job = nullptr;
};

class CScanThread : public wxThread
{
public:
    explicit CScanThread(CScanThreadInfo* record);

protected:
    ExitCode Entry() override;

private:
    CScanThreadInfo* m_record;
};
