#include "library/ScanDBThread.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "library/DBPictureTable.h"
#include "library/TableFiles.h"

namespace {

// The top window hears of new photos after about this many.
const int kNoticeBatch = 500;

} // namespace

ScanDBThread::ScanDBThread(ContentList* photos, NodeDB* node, LibraryDatabase* database)
    : m_photos(photos), m_node(node), m_database(database)
{
}

wxThread::ExitCode ScanDBThread::Entry()
{
    DBPictureTable pictures(m_database);
    if (pictures.SelectPictures()) {
        int sinceNotice = 0;
        PictureRecord record;
        // Files are looked at when their photos are shown or used, not here.
        while (pictures.ReadPicture(record, false)) {
            if (TestDestroy()) {
                pictures.ResetResultSet();
                break;
            }
            if (sinceNotice > kNoticeBatch) {
                NodeDisk::PostListUpdated(m_node, ContentItem::MEDIA_PHOTO);
                sinceNotice = 0;
            }
            // A path of another form names no file: its row is never shown.
            if (!IsLibraryFilePath(record.path))
                continue;
            auto* photo = new CIPhoto(record.path);
            NodeDB::ApplyPictureRecord(*photo, record);
            m_photos->Append(photo, true);
            ++sinceNotice;
        }
    }
    if (!TestDestroy())
        NodeDisk::PostListUpdated(m_node, ContentItem::MEDIA_PHOTO);
    return 0;
}

void ScanDBThread::OnExit()
{
    m_node->OnPhotoScanEnded(this);
    LeaveRegistry();
}
