#pragma once
// The blank CD's receiver of the burner's reports, which it turns into
// application events for the burn progress panel; its ProgressCallback part
// is what the WAV preparation hands to the decoder (a silent cancel token).

#include "cd/VDCDManagerListener.h"
#include "core/ProgressCallback.h"

#include <memory>

class NodeBlankCD;

class BurnProgressListener : public VDCDManagerListener, public ProgressCallback
{
public:
    explicit BurnProgressListener(NodeBlankCD* node) : m_node(node) {}

    NodeBlankCD* GetNode() const { return m_node; }
    // The node's liveness, looked at before a late call reaches it.
    void SetNodeAlive(const std::weak_ptr<bool>& alive) { m_nodeAlive = alive; }

    void OnDevicesFound(const std::vector<CDDevice*>& devices) override;
    // Posts wxEVT_BURN_PROGRESS with a new BurnProgressInfo to the top window.
    // Any thread.
    void OnBurnProgress(int stage, int value) override;
    // Posts wxEVT_BURN_FINISHED to the top window, and lets the node know on
    // the GUI thread. Any thread.
    void OnBurnFinished() override;

    void Start(int, const wxChar*) override {}
    void Fail(const wxChar*) override {}

    // The translated text of a burn stage.
    static wxString GetStageText(int stage);

private:
    NodeBlankCD* m_node;
    std::weak_ptr<bool> m_nodeAlive;
};
