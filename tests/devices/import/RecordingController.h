#pragma once
// A node controller published for the test's life that keeps the refreshes
// of the current view it is asked for.

#include "core/NodeControllerServices.h"

#include <utility>
#include <vector>

namespace test {

class RecordingController : public NodeControllerServices
{
public:
    RecordingController() { SetNodeControllerServices(this); }
    ~RecordingController() override { SetNodeControllerServices(nullptr); }

    void AddAlbumItem(ZoltNode*, const wxString&, int, bool) override {}
    void RefreshCurrentView(int mediaType, ZoltNode* node) override { refreshes.emplace_back(mediaType, node); }
    bool SelectNode(ZoltNode*) override { return false; }
    void UpdateNodeItem(ZoltNode*) override {}
    bool IsClosing() const override { return false; }

    std::vector<std::pair<int, ZoltNode*>> refreshes;
};

} // namespace test
