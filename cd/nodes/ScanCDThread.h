#pragma once
// Turns an audio CD's table of contents into its songs, once per disc: the
// album information comes from the unknown-CD tables, else the recognition
// service, else defaults. Adds one song per track of the table (never more),
// names the node after the album and posts wxEVT_AUDIO_CD_INFO_CHANGED; for a
// disc that went in while the program ran, is known nowhere and the
// network is up, also wxEVT_SHOW_AUDIO_CD_INFO. A stopped scan posts nothing.

#include "core/VDThread.h"

#include <wx/string.h>

#include <atomic>
#include <mutex>

class NodeAudioCD;
class RoviClient;

class ScanCDThread : public VDThread
{
public:
    explicit ScanCDThread(NodeAudioCD* node);

    // From the thread that stops this one: ends a lookup under way.
    void CancelLookup();

    bool IsUsingNode(const ZoltNode* node) const override;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    bool Stopping() { return m_cancelled || TestDestroy(); }
    // Album information and songs; false when stopped on the way.
    bool Scan(bool& lookedUp);

    NodeAudioCD* m_node;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_clientLock;
    RoviClient* m_client = nullptr;
};
