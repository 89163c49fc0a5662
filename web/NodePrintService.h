#pragma once
// Base of the web services that print photos (Shutterfly, the photo centre):
// the print order that the order-prints window announces before it queues
// the user's photos for upload. The transfer thread counts each upload of
// the order, done or failed; once all are counted and at least one went up,
// the application's top window hears wxEVT_ORDER_PRINTS_UPLOAD_DONE with the
// node, once, and the service's ordering step takes the photos that did.

#include "core/ContentList.h"
#include "web/NodeInternet.h"

#include <mutex>

class NodePrintService : public NodeInternet
{
public:
    // The next count uploads are one print order; the last order's photos go.
    virtual void BeginPrintOrder(int count);
    // Tells the application's top window at once of the account's albums
    // (wxEVT_REFRESH_PHOTO_NODE with this node): here one notice without a
    // name, which has the tree read the node again.
    virtual bool RefreshAlbums();

    // Copies of the photos of the last print order that went up, selected,
    // in the order they went up.
    ContentList& GetPrintList() { return m_printList; }

protected:
    NodePrintService() = default;

    // One upload of a print order ended: uploaded is the item as the service
    // now knows it (its id, title and target album), null when it failed.
    // Nothing while no order runs.
    void CountPrintUpload(const ContentItem* uploaded);
    // The album notice to the top window, processed at once.
    void AnnounceAlbum(const wxString& name);

private:
    std::mutex m_printLock;
    int m_printExpected = 0;
    int m_printCounted = 0;
    ContentList m_printList;
};
