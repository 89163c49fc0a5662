/*
 * Runs one library scan on a joinable thread and keeps its state in a record behind a single lock.
 * Start fills the record and launches the thread, Entry takes the job out and calls the job
 * function, and Stop raises the flag and joins. The record must outlive its thread.
 */
#include "devices/players/CScanThread.h"

CScanThreadInfo::CScanThreadInfo() = default;

CScanThreadInfo::~CScanThreadInfo()
{
    Stop();
}

bool CScanThreadInfo::Start(ScanJob* job, ScanJobFunction function)
{
    auto* thread = new CScanThread(this);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // All fields are set before the thread runs, because Entry reads them at once. An earlier
        // thread must have been stopped first, as its pointer is overwritten here.
        job->record = this;
        m_job = job;
        m_function = function;
        m_stopRequested = false;
        m_finished = false;
        m_thread = thread;
    }
    if (thread->Create() == wxTHREAD_NO_ERROR && thread->Run() == wxTHREAD_NO_ERROR)
        return true;
    // Never left running: a later Stop must not wait for a thread that is not there.
    std::lock_guard<std::mutex> lock(m_lock);
    delete thread;
    m_thread = nullptr;
    m_finished = true;
    delete m_job;
    m_job = nullptr;
    return false;
}

void CScanThreadInfo::Stop()
{
    CScanThread* thread;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopRequested = true;
        thread = m_thread;
    }
    // The wait happens outside the lock: Entry and the scan's own stop checks take it, so holding
    // it here would deadlock.
    if (thread)
    {
        thread->Wait();
        delete thread;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_thread = nullptr;
    m_finished = true;
}

bool CScanThreadInfo::ShouldStop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // An idle record also says stop.
    return !m_thread || m_stopRequested;
}

bool CScanThreadInfo::IsStopRequested()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stopRequested;
}

bool CScanThreadInfo::IsFinished()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_finished;
}

bool CScanThreadInfo::HasThread()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_thread != nullptr;
}

void CScanThreadInfo::SetFinished()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_finished = true;
}

CScanThread::CScanThread(CScanThreadInfo* record) : wxThread(wxTHREAD_JOINABLE), m_record(record) {}

wxThread::ExitCode CScanThread::Entry()
{
    ScanJobFunction function;
    ScanJob* job;
    {
        std::lock_guard<std::mutex> lock(m_record->m_lock);
        function = m_record->m_function;
        job = m_record->m_job;
        // From here the job function owns the job.
        m_record->m_job = nullptr;
    }
    if (function && job)
        function(job);
    return nullptr;
}
