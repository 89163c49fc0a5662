#include "app/NodeController.h"
#include "app/NodeTree.h"
#include "app/ZoltTreeCtl.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/ProgramFolders.h"
#include "core/RescannableNode.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/dlna/DlnaGlue.h"
#include "devices/import/ImportProgress.h"
#include "tests/app/BusyThread.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDBitmapButton.h"
#include "views/EnvelopeBase.h"
#include "web/NodeInternet.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/tooltip.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

using test::BusyThread;
using test::RecordingUserInterface;

// A source answering from public settings: whether loading succeeds, which
// media types it offers, its albums and whether deleting one works.
template <class Base>
class SourceNode : public Base
{
public:
    // The kind bits are added to whatever the base class already set, so a node can be two kinds
    // at once, as the library is. The this-> is needed because the base is a template parameter.
    SourceNode(unsigned kind, const wxString& name)
    {
        this->AddKindBits(kind);
        this->SetName(name);
    }

    // The three loaders differ only in which list of the base they fill and which media type they
    // stamp on it.
    ContentList* LoadPhotos(wxEvtHandler*) override { return Load(this->m_photoList, ContentItem::MEDIA_PHOTO); }
    ContentList* LoadVideos(wxEvtHandler*) override { return Load(this->m_videoList, ContentItem::MEDIA_VIDEO); }
    ContentList* LoadMusic(wxEvtHandler*) override { return Load(this->m_musicList, ContentItem::MEDIA_MUSIC); }
    bool HasPhotos() override { return Offers(ZoltNode::MASK_PHOTOS); }
    bool HasVideos() override { return Offers(ZoltNode::MASK_VIDEOS); }
    bool HasMusic() override { return Offers(ZoltNode::MASK_MUSIC); }
    bool SupportsPhotoAlbums() override { return albums; }
    bool SupportsVideoAlbums() override { return albums; }
    bool SupportsPlaylists() override { return albums; }
    bool CanCreateAlbums() override { return albums; }
    // One album list serves all three media types, so a node shows the same albums for photos,
    // videos and music. Start and Next keep a single position, so only one listing can run at a
    // time.
    bool LoadPhotoAlbums() override { return albumNames.Start(); }
    bool LoadVideoAlbums() override { return albumNames.Start(); }
    bool LoadPlaylists() override { return albumNames.Start(); }
    bool GetNextPhotoAlbumName(wxString& name) override { return albumNames.Next(name); }
    bool GetNextVideoAlbumName(wxString& name) override { return albumNames.Next(name); }
    bool GetNextPlaylistName(wxString& name) override { return albumNames.Next(name); }
    // Every album name gives the same list. Tests check which list is shown and read the chosen
    // name from the node.
    ContentList* SelectPhotoAlbum(const wxString&) override { return this->m_albumList; }
    bool DeletePhotoAlbum(const wxString& name) override { return Delete(name); }
    bool DeletePlaylist(const wxString& name) override { return Delete(name); }
    // A node counts as incomplete exactly when it has a reason to give, so setting reason switches
    // both answers.
    bool IsContentIncomplete() override { return !reason.empty(); }
    wxString GetIncompleteReason() override { return reason; }

    // Media mask of the types offered; 0 offers every type.
    int offers = 0;
    // Whether a load stamps its list with the media type. When false, the list is still returned,
    // only without the stamp.
    bool loads = true;
    bool albums = true;
    bool deletes = true;
    // Counts every load of any type, including those that fail, so a test can tell that a load did
    // not happen.
    int loadCount = 0;
    // Why a load read nothing; empty: it says nothing.
    wxString reason;
    test::AlbumNameList albumNames;
    // Every name the node was asked to delete, in order, whether or not the deletion was granted.
    std::vector<wxString> deleted;

private:
    // Zero offers everything. Otherwise one shared bit is enough: with photos and music set, a
    // question about videos gives false.
    bool Offers(int mask) const { return offers == 0 || (offers & mask) != 0; }
    // Takes the list pointer by reference, because preparing the list may change the base's own
    // member. A failed load returns the list without its media type, which the failed load test
    // relies on.
    ContentList* Load(ContentList*& list, int mediaType)
    {
        ++loadCount;
        this->PrepareContentList(list);
        if (loads)
            list->SetMediaType(mediaType);
        return list;
    }
    // The name is noted before the answer is given, so a refused deletion is recorded too.
    bool Delete(const wxString& name)
    {
        deleted.push_back(name);
        return deletes;
    }
};

// Adds nothing to ZoltNode. It is the base for sources that are not web services, next to
// NodeInternet for those that are.
class PlainNode : public ZoltNode
{
};

// A node of a source that changes: records each asking to scan again.
class ServerNode : public SourceNode<PlainNode>, public RescannableNode
{
public:
    using SourceNode::SourceNode;
    // Notes the flag and answers with scans. Choosing a node passes false and F5 passes true, as
    // the test of this class shows.
    bool ScanAgain(bool always) override
    {
        scansAgain.push_back(always);
        return scans;
    }

    // Whether the node reads its content again when asked, and each asking.
    bool scans = false;
    std::vector<bool> scansAgain;
};

using LocalNode = SourceNode<PlainNode>;
using WebNode = SourceNode<NodeInternet>;

// A web service that needs an address and a key.
class AddressedWebNode : public WebNode
{
public:
    using WebNode::WebNode;

protected:
    // The order matters: the message to the user lists the empty settings in the order given here.
    std::vector<wxString> GetRequiredSettings() const override
    {
        return {wxS("/ServiceURLs/PicasaData"), wxS("/APIKeys/GoogleClientID")};
    }
};

// The constructor only registers how nodes are made; the nodes themselves come with Start. The
// three node pointers are for changing a node's answers, and the fixture does not delete through
// them. Each stays null until its factory has run, so a test may use only the nodes its skin
// names.
class NodeControllerGui : public test::SkinFixture
{
protected:
    NodeControllerGui()
    {
        // The albums are set inside the factory because the tree lists them as soon as the node
        // gets its row, before the test could reach the pointer.
        m_controller.RegisterNodeFactory(ZoltNode::KIND_LIBRARY, [this] {
            library = new LocalNode(ZoltNode::KIND_LIBRARY | ZoltNode::KIND_DISK, wxS("My Computer"));
            library->albumNames.names = {wxS("Holidays"), wxS("Family")};
            return library;
        });
        m_controller.RegisterNodeFactory(ZoltNode::KIND_FACEBOOK, [this] {
            facebook = new WebNode(ZoltNode::KIND_FACEBOOK, wxS("Facebook"));
            // Facebook has no music and Flickr only photos, so changing the media type makes rows
            // come and go.
            facebook->offers = ZoltNode::MASK_PHOTOS | ZoltNode::MASK_VIDEOS;
            return facebook;
        });
        m_controller.RegisterNodeFactory(ZoltNode::KIND_FLICKR, [this] {
            flickr = new WebNode(ZoltNode::KIND_FLICKR, wxS("Flickr"));
            flickr->offers = ZoltNode::MASK_PHOTOS;
            return flickr;
        });
    }

    ~NodeControllerGui() override
    {
        // The frame is null when a test never called Start. Destroy() only queues the frame, so
        // the events are pumped here, while the controller, a member, still exists.
        if (m_frame)
            m_frame->Destroy();
        test::PumpEventsOnce();
    }

    // The controller over a tree in a shown frame, with the skin's nodes and
    // its "TreeCtl" tools, showing mediaType.
    void Start(const wxString& nodes, int mediaType = ContentItem::MEDIA_PHOTO)
    {
        WritePicture(wxS("add.png"), 100, 20, *wxGREEN);
        WritePicture(wxS("remove.png"), 100, 20, *wxRED);
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // nothing.
        ASSERT_TRUE(LoadSkin(wxS("<Controls><Nodes>") + nodes +
                             wxS("</Nodes><TreeCtl><Tools>"
                                 "<Item Type=\"BITMAPBUTTON\" ID=\"124\" Toolbar=\"TOP\" Graphic=\"add.png\"/>"
                                 "<Item Type=\"BITMAPBUTTON\" ID=\"125\" Toolbar=\"TOP\" Graphic=\"remove.png\"/>"
                                 "</Tools></TreeCtl></Controls>")));
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("tree"), wxDefaultPosition, wxSize(300, 500));
        m_nodeTree = new NodeTree(m_frame, 6004);
        m_tree = m_nodeTree->GetTree();
        m_frame->Show();
        // The order counts: the controller gets its tree, makes its nodes, and is given an
        // envelope for each type. The media type is set last, when there is an envelope to show
        // the first node's list in.
        m_controller.SetNodeTree(m_nodeTree);
        m_controller.Init();
        for (int type : {ContentItem::MEDIA_PHOTO, ContentItem::MEDIA_VIDEO, ContentItem::MEDIA_MUSIC}) {
            auto* envelope = new EnvelopeBase;
            envelope->Create(m_frame, wxID_ANY);
            m_envelopes[type] = envelope;
            m_controller.AddView(type, nullptr, envelope);
        }
        // Fills the tree with the nodes that offer this type.
        m_controller.SetMediaType(mediaType);
    }

    // Labels of the top-level rows, headings in brackets.
    wxArrayString TopLabels() const
    {
        // Only the top level is walked, so the albums under a node do not appear. The brackets
        // tell a heading from a node of the same name.
        wxArrayString labels;
        for (const ZoltTreeItem* item = m_tree->GetRoot()->GetFirstChild(); item; item = item->GetNextSibling())
            labels.Add(item->IsHeading() ? wxS("[") + item->GetLabel() + wxS("]") : item->GetLabel());
        return labels;
    }

    wxArrayString ChildLabels(const ZoltTreeItem* parent) const
    {
        wxArrayString labels;
        for (const ZoltTreeItem* item = parent->GetFirstChild(); item; item = item->GetNextSibling())
            labels.Add(item->GetLabel());
        return labels;
    }

    // Null when the node has no row, for instance because it does not offer the current media
    // type.
    ZoltTreeItem* ItemOf(ZoltNode* node) const { return m_controller.FindNodeItem(node); }

    // The node must have a row, since the result of ItemOf is used unchecked. Gives the first
    // child with the label, or null when there is none.
    ZoltTreeItem* AlbumItem(ZoltNode* node, const wxString& label) const
    {
        for (ZoltTreeItem* item = ItemOf(node)->GetFirstChild(); item; item = item->GetNextSibling())
            if (item->GetLabel() == label)
                return item;
        return nullptr;
    }

    static wxArrayString Labels(std::initializer_list<const char*> labels)
    {
        // Converted as UTF-8 and not by the system's locale, so accented names compare the same
        // everywhere.
        wxArrayString result;
        for (const char* label : labels)
            result.Add(wxString::FromUTF8(label));
        return result;
    }

    test::ActiveEventLoop m_loop;
    RecordingUserInterface m_ui;
    // Destroyed after the destructor's body has run, so it outlives the frame and the tree it
    // points to.
    NodeController m_controller;
    wxFrame* m_frame = nullptr;
    NodeTree* m_nodeTree = nullptr;
    ZoltTreeCtl* m_tree = nullptr;
    // Indexed by the media type itself, so each media type constant used has to be below four.
    EnvelopeBase* m_envelopes[4] = {};
    LocalNode* library = nullptr;
    WebNode* facebook = nullptr;
    WebNode* flickr = nullptr;
};

// The skin's names pick the factories: DATABASE makes the library node, and the other two items
// the web nodes. The heading stands between them.
const wxString SKIN_NODES = wxS("<Item Name=\"DATABASE\"/><Static Name=\"Online\"/>"
                                "<Item Name=\"FACEBOOK\"/><Item Name=\"FLICKR\"/>");

TEST_F(NodeControllerGui, SkinNodesMakeTheTreeWithTheLibrarySelected)
{
    Start(SKIN_NODES);
    EXPECT_EQ(Labels({"My Computer", "[Online]", "Facebook", "Flickr"}), TopLabels());
    // Nobody chose a row: the controller selects the library by itself.
    EXPECT_EQ(ItemOf(library), m_tree->GetSelection());
    // Its albums in view also among other nodes; theirs are not.
    EXPECT_TRUE(ItemOf(library)->IsExpanded());
    EXPECT_FALSE(ItemOf(flickr)->IsExpanded());
    EXPECT_EQ(Labels({"Holidays", "Family"}), ChildLabels(ItemOf(library)));
    // The web nodes are not signed in: their items are not connected and
    // selecting one retries.
    EXPECT_FALSE(ItemOf(facebook)->IsConnected());
    // The same load that fills the library's list marks its row connected.
    EXPECT_TRUE(ItemOf(library)->IsConnected());
}

TEST_F(NodeControllerGui, HeadingsWaitForTheNextNodeShown)
{
    // In videos Flickr is not shown, so its heading is not either; in music
    // Facebook's heading waits for Flickr and is replaced by Flickr's own.
    Start(wxS("<Item Name=\"DATABASE\"/><Static Name=\"Social\"/><Item Name=\"FACEBOOK\"/>"
              "<Static Name=\"Photos\"/><Item Name=\"FLICKR\"/>"),
          ContentItem::MEDIA_VIDEO);
    EXPECT_EQ(Labels({"My Computer", "[Social]", "Facebook"}), TopLabels());
    // The change is made on a node already in the tree's service. It shows only once the media
    // type is set, because that is when the nodes are asked again what they offer.
    flickr->offers = ZoltNode::MASK_PHOTOS | ZoltNode::MASK_MUSIC;
    m_controller.SetMediaType(ContentItem::MEDIA_MUSIC);
    // Facebook offers no music, so its heading is still waiting when the next one comes and takes
    // its place. Social is never drawn.
    EXPECT_EQ(Labels({"My Computer", "[Photos]", "Flickr"}), TopLabels());
    m_controller.SetMediaType(ContentItem::MEDIA_PHOTO);
    // Both nodes offer photos, so each heading finds its node and the order is that of the skin.
    EXPECT_EQ(Labels({"My Computer", "[Social]", "Facebook", "[Photos]", "Flickr"}), TopLabels());
}

TEST_F(NodeControllerGui, TheLibraryComesUpExpanded)
{
    Start(wxS("<Item Name=\"DATABASE\"/>"));
    EXPECT_TRUE(ItemOf(library)->IsExpanded());
    EXPECT_EQ(Labels({"Holidays", "Family"}), ChildLabels(ItemOf(library)));
}

TEST_F(NodeControllerGui, EachNodeKeepsItsAlbumsShownOrHiddenAcrossMediaTypes)
{
    Start(SKIN_NODES);
    // Collapsed by the user, the library stays so in the other types and back.
    ItemOf(library)->SetExpanded(false);
    // Photos come last, so the loop also covers the return to the type it began with.
    for (int type : {ContentItem::MEDIA_VIDEO, ContentItem::MEDIA_MUSIC, ContentItem::MEDIA_PHOTO}) {
        m_controller.SetMediaType(type);
        EXPECT_FALSE(ItemOf(library)->IsExpanded()) << type;
    }
    // The opposite choice has to last as well. Without this half, a tree that always collapsed its
    // nodes would pass.
    ItemOf(library)->SetExpanded(true);
    m_controller.SetMediaType(ContentItem::MEDIA_VIDEO);
    EXPECT_TRUE(ItemOf(library)->IsExpanded());
    m_controller.SetMediaType(ContentItem::MEDIA_PHOTO);
    EXPECT_TRUE(ItemOf(library)->IsExpanded());
    EXPECT_EQ(Labels({"Holidays", "Family"}), ChildLabels(ItemOf(library)));
}

TEST_F(NodeControllerGui, SettingTheCurrentMediaTypeAgainChangesNothing)
{
    Start(SKIN_NODES);
    // The row's address and the load count are both kept: the same address means the row was not
    // made anew, the same count that the source was not read again.
    ZoltTreeItem* before = ItemOf(library);
    const int loads = library->loadCount;
    m_controller.SetMediaType(ContentItem::MEDIA_PHOTO);
    EXPECT_EQ(before, ItemOf(library));
    EXPECT_EQ(loads, library->loadCount);
    EXPECT_EQ(Labels({"Holidays", "Family"}), ChildLabels(before));
}

TEST_F(NodeControllerGui, AFailedLoadTellsTheUserUnlessTheWebSignInDid)
{
    // One row for each way a load can fail. web picks the node, loginFailed says the sign-in
    // already told the user, and a null message means no box may appear.
    struct Case
    {
        const char* name;
        bool web;
        bool loginFailed;
        const char* message;  // null: no box
    };
    const Case cases[] = {
        {"disk", false, false, "Unable to Connect to Removable Drive"},
        {"web", true, false, "Unable to Connect to Facebook,\n\nPlease verify that you have a valid internet"},
        {"web, sign-in window closed", true, true, nullptr},
        // Its status says why, as soon as it is shown.
        {"disk that tells why", false, false, nullptr},
    };
    Start(SKIN_NODES);
    auto* disk = new LocalNode(ZoltNode::KIND_DISK, wxS("Removable Drive"));
    // Makes each load of the disk come back without a media type. The web node needs no such
    // switch, as it is not signed in.
    disk->loads = false;
    m_controller.AddNode(disk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoltNode* node = c.web ? static_cast<ZoltNode*>(facebook) : disk;
        facebook->SetLoginFailed(c.loginFailed);
        // The condition is the whole of c.message || c.web, so a reason is given only in the last
        // case, a disk with no message expected. In the other three the reason is empty.
        disk->reason = c.message || c.web ? wxString() : wxS("the server stopped answering");
        // The disk may have no row yet, so one is made when none is found. Later cases find the
        // row again.
        ZoltTreeItem* item = ItemOf(node) ? ItemOf(node) : m_controller.InsertNodeItem(node, -1);
        // Cleared after the row exists, so that only what choosing it brings is counted.
        m_ui.messages.clear();
        m_tree->SelectItem(item);
        // The node's own list is shown, whatever it says.
        EXPECT_EQ(node->GetContentList(ContentItem::MEDIA_PHOTO),
                  m_envelopes[ContentItem::MEDIA_PHOTO]->GetContentList());
        if (c.message) {
            ASSERT_EQ(1u, m_ui.messages.size());
            // Only the beginning is compared, because the web text goes on after it.
            EXPECT_TRUE(m_ui.messages[0].text.StartsWith(wxString::FromUTF8(c.message))) << m_ui.messages[0].text;
            EXPECT_EQ(wxS("Connection Error"), m_ui.messages[0].caption);
        } else {
            EXPECT_TRUE(m_ui.messages.empty());
        }
        EXPECT_FALSE(item->IsConnected());
    }
}

// A node chosen again once loaded is asked to read its content again if its
// source changed; F5 in the tree asks the chosen node to read it again, and
// goes on to the menus (the slideshow's shortcut) when the node cannot.
TEST_F(NodeControllerGui, ANodeChosenAgainOrF5ScansItAgain)
{
    Start(SKIN_NODES);
    // This node can also be asked to read its source again, which the plain sources cannot.
    auto* server = new ServerNode(ZoltNode::KIND_DLNA, wxS("Server"));
    m_controller.AddNode(server);
    ZoltTreeItem* item = ItemOf(server) ? ItemOf(server) : m_controller.InsertNodeItem(server, -1);
    // Loaded as its item was made, each choice asks.
    m_tree->SelectItem(item);
    // Choosing a row passes false: read again only if the source changed.
    EXPECT_EQ(server->scansAgain, std::vector<bool>{false});
    m_tree->SelectItem(ItemOf(library));
    m_tree->SelectItem(item);
    // The library is chosen in between, so the second choice is a real change of selection.
    EXPECT_EQ(server->scansAgain, (std::vector<bool>{false, false}));

    // asked lists the flags the node must receive and taken says whether the tree uses the key up.
    // F5 passes true, which asks for a new reading in any case. A node that answers false leaves
    // the key for the menus, and F6 does not reach the node.
    const struct
    {
        const char* name;
        int key;
        bool scans;
        std::vector<bool> asked;
        bool taken;
    } cases[] = {
        {"F5, the node scans", WXK_F5, true, {true}, true},
        {"F5, the node cannot", WXK_F5, false, {true}, false},
        {"another key", WXK_F6, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->scansAgain.clear();
        server->scans = c.scans;
        // The key event is built by hand and handed to the tree's handler. ProcessEvent returns
        // false when the handlers let the event pass on.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.SetEventObject(m_tree);
        EXPECT_EQ(m_tree->GetEventHandler()->ProcessEvent(key), c.taken);
        EXPECT_EQ(server->scansAgain, c.asked);
    }
}

// A web service without the settings it needs is not asked to sign in: the
// user learns which settings are empty, not to check the connection.
TEST_F(NodeControllerGui, AWebServiceWithoutItsSettingsSaysWhichAreMissing)
{
    Start(SKIN_NODES);
    auto* picasa = new AddressedWebNode(ZoltNode::KIND_PICASA, wxS("Picasa Web Albums"));
    m_controller.AddNode(picasa);
    ZoltTreeItem* item = ItemOf(picasa) ? ItemOf(picasa) : m_controller.InsertNodeItem(picasa, -1);
    // The message names the settings file by its full path, which depends on the user's folder and
    // so is put together here.
    const wxString file = JoinPath(GetUserDataFolder(), wxS("Config.txt"));
    struct Case
    {
        const char* address;
        const char* key;
        wxString message;  // empty: loaded
    };
    // The cases fill the settings one by one. With both empty the message lists both, with only
    // the address set it lists the key alone, and with both set the node loads.
    const Case cases[] = {
        {"", "", wxS("Picasa Web Albums is not set up: it needs the settings \"/ServiceURLs/PicasaData\", "
                     "\"/APIKeys/GoogleClientID\" in ") + file + wxS(".")},
        {"http://127.0.0.1:9", "", wxS("Picasa Web Albums is not set up: it needs the settings "
                                        "\"/APIKeys/GoogleClientID\" in ") + file + wxS(".")},
        {"http://127.0.0.1:9", "id", wxString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + std::string(" ") + c.key);
        m_config->Write(wxS("/ServiceURLs/PicasaData"), wxString(c.address));
        m_config->Write(wxS("/APIKeys/GoogleClientID"), wxString(c.key));
        const int loads = picasa->loadCount;
        m_ui.messages.clear();
        // The library is chosen first, so that choosing the web node is a change of selection in
        // every round.
        m_tree->SelectItem(ItemOf(library));
        m_tree->SelectItem(item);
        if (c.message.empty()) {
            // Exactly one load: the node is asked once the last setting is filled.
            EXPECT_EQ(loads + 1, picasa->loadCount);
            continue;
        }
        EXPECT_EQ(loads, picasa->loadCount) << "nobody is asked to sign in";
        ASSERT_EQ(1u, m_ui.messages.size());
        EXPECT_EQ(c.message, m_ui.messages[0].text);
        EXPECT_EQ(wxS("Service Not Set Up"), m_ui.messages[0].caption);
    }
}

TEST_F(NodeControllerGui, SelectingAnAlbumShowsItAndTheNodeItemClearsIt)
{
    Start(SKIN_NODES);
    EnvelopeBase* photos = m_envelopes[ContentItem::MEDIA_PHOTO];
    EXPECT_EQ(library->GetContentList(ContentItem::MEDIA_PHOTO), photos->GetContentList());
    m_tree->SelectItem(AlbumItem(library, wxS("Family")));
    EXPECT_EQ(wxS("Family"), library->GetSelectedAlbumName());
    // The envelope now holds the album's own list and not the node's full one.
    EXPECT_EQ(library->GetAlbumList(), photos->GetContentList());
    // Choosing the node's own row is the way back: it clears the album's name and shows the full
    // list again.
    m_tree->SelectItem(ItemOf(library));
    EXPECT_EQ(wxString(), library->GetSelectedAlbumName());
    EXPECT_EQ(library->GetContentList(ContentItem::MEDIA_PHOTO), photos->GetContentList());
}

TEST_F(NodeControllerGui, ANodeLeavingTakesItsListsOutOfTheEnvelopesFirst)
{
    Start(SKIN_NODES);
    EnvelopeBase* photos = m_envelopes[ContentItem::MEDIA_PHOTO];
    EnvelopeBase* videos = m_envelopes[ContentItem::MEDIA_VIDEO];
    auto* device = new LocalNode(ZoltNode::KIND_DISK, wxS("Camera"));
    m_controller.AddNode(device);
    // The lists are put into the envelopes directly, without choosing the device's row. The
    // controller therefore has to look at what the envelopes hold and cannot go by the selection.
    photos->SetContent(device->LoadPhotos(nullptr));
    videos->SetContent(library->LoadVideos(nullptr));

    // The envelope has to let go before the node is deleted, since it holds a pointer to a list
    // that belongs to the node.
    m_controller.DeleteNode(device);
    EXPECT_EQ(photos->GetContentList(), nullptr);
    // Another node's list stays where it is.
    EXPECT_EQ(videos->GetContentList(), library->GetContentList(ContentItem::MEDIA_VIDEO));
    // Whatever the deletion left queued runs here, while the envelopes are still there to be drawn
    // without the list.
    for (int i = 0; i < 5; ++i)
        test::PumpEventsOnce();
}

TEST_F(NodeControllerGui, ANewMediaTypeOpensTheSameNodeWhenItOffersIt)
{
    Start(SKIN_NODES);
    auto* server = new LocalNode(ZoltNode::KIND_DLNA, wxS("Media Server"));
    server->offers = ZoltNode::MASK_PHOTOS | ZoltNode::MASK_MUSIC;
    m_controller.AddNode(server);
    // The index puts the server behind the library and before the online heading, although it was
    // added last.
    m_controller.InsertNodeItem(server, m_controller.GetNodeInsertIndex(server));
    EXPECT_EQ(Labels({"My Computer", "Media Server", "[Online]", "Facebook", "Flickr"}), TopLabels());
    m_tree->SelectItem(ItemOf(server));

    m_controller.SetMediaType(ContentItem::MEDIA_MUSIC);
    // Music is among the server's types, so it stays chosen even though the rows are made anew for
    // the new type.
    EXPECT_EQ(ItemOf(server), m_tree->GetSelection());
    EXPECT_EQ(server->GetContentList(ContentItem::MEDIA_MUSIC),
              m_envelopes[ContentItem::MEDIA_MUSIC]->GetContentList());

    // Videos: the server is not in the tree, so the first node stays open.
    m_controller.SetMediaType(ContentItem::MEDIA_VIDEO);
    EXPECT_EQ(ItemOf(library), m_tree->GetSelection());
    EXPECT_EQ(library->GetContentList(ContentItem::MEDIA_VIDEO),
              m_envelopes[ContentItem::MEDIA_VIDEO]->GetContentList());
}

// Each refusal has to come before the user is asked for a name, and has to name the chosen node in
// its text.
TEST_F(NodeControllerGui, CreateAlbumRefusalsNameTheNode)
{
    struct Case
    {
        const char* name;
        int mediaType;
        bool albums;
        bool ready;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"no photo albums", ContentItem::MEDIA_PHOTO, false, true, "Cannot Create Photo Albums for Flickr",
         "Photo Albums"},
        {"no video albums", ContentItem::MEDIA_VIDEO, false, true, "Cannot Create Video Albums for Flickr",
         "Video Albums"},
        {"no playlists", ContentItem::MEDIA_MUSIC, false, true, "Cannot Create Albums for Flickr",
         "Album Creation error"},
        {"not signed in", ContentItem::MEDIA_PHOTO, true, false,
         "Cannot Create Album for Flickr, Please login first.", "Album Creation error"},
    };
    Start(SKIN_NODES);
    bool prompted = false;
    // The assignment is also the return value, so the prompt would agree to any album. If it were
    // ever reached, prompted would stay true and fail the last check.
    m_controller.SetAlbumPrompt([&](ZoltNode*, int, wxString&) { return prompted = true; });
    // Zero means every type, so Flickr has a row to choose in all four cases.
    flickr->offers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_controller.SetMediaType(c.mediaType);
        flickr->albums = c.albums;
        // Ready stands for signed in. In the last case the node can hold albums but is not ready,
        // so the message asks for a login.
        flickr->SetReady(c.ready);
        m_tree->SelectItem(ItemOf(flickr));
        // Choosing the row may bring a message of its own, so the record is cleared just before
        // the call being tested.
        m_ui.messages.clear();
        m_controller.CreateAlbum();
        ASSERT_EQ(1u, m_ui.messages.size());
        EXPECT_EQ(wxString::FromUTF8(c.message), m_ui.messages[0].text);
        EXPECT_EQ(wxString::FromUTF8(c.caption), m_ui.messages[0].caption);
    }
    EXPECT_FALSE(prompted);
}

TEST_F(NodeControllerGui, ANewAlbumGoesUnderTheSelectedAlbumsNode)
{
    Start(wxS("<Item Name=\"DATABASE\"/><Item Name=\"FLICKR\"/>"));
    // The prompt gives the name and agrees only when it is asked about the library and photos.
    // Being asked about any other node or type would refuse the album and fail the test.
    m_controller.SetAlbumPrompt([](ZoltNode* node, int mediaType, wxString& name) {
        name = wxS("Trip");
        return node->GetName() == wxS("My Computer") && mediaType == ContentItem::MEDIA_PHOTO;
    });
    ItemOf(library)->SetExpanded(false);
    // An album is selected and not a node, so the controller has to find the node that owns the
    // album.
    m_tree->SelectItem(AlbumItem(library, wxS("Holidays")));
    m_controller.CreateAlbum();
    EXPECT_EQ(Labels({"Holidays", "Family", "Trip"}), ChildLabels(ItemOf(library)));
    // An album's row carries its node as data, which is how the owner is found from the row.
    EXPECT_EQ(library, AlbumItem(library, wxS("Trip"))->GetData());
    EXPECT_TRUE(ItemOf(library)->IsExpanded());
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(NodeControllerGui, DeletingAnAlbumKeepsItsItemUntilTheNodeDeletedIt)
{
    Start(SKIN_NODES);
    // A node's row is selected, not an album's, so nothing may be deleted and the user is told
    // why.
    m_tree->SelectItem(ItemOf(library));
    m_controller.DeleteSelectedAlbum();
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("You must select a valid Album or Playlist to delete"), m_ui.messages[0].text);
    EXPECT_TRUE(library->deleted.empty());

    library->deletes = false;
    m_tree->SelectItem(AlbumItem(library, wxS("Family")));
    m_controller.DeleteSelectedAlbum();
    // One message from the first attempt and one for the refused deletion. The count is not
    // cleared in between.
    EXPECT_EQ(2u, m_ui.messages.size());
    EXPECT_EQ(Labels({"Holidays", "Family"}), ChildLabels(ItemOf(library)));

    library->deletes = true;
    m_tree->SelectItem(AlbumItem(library, wxS("Family")));
    m_controller.DeleteSelectedAlbum();
    // Still two: a deletion that works says nothing.
    EXPECT_EQ(2u, m_ui.messages.size());
    EXPECT_EQ(Labels({"Holidays"}), ChildLabels(ItemOf(library)));
    // The selected row is gone, so the selection moves up to its node.
    EXPECT_EQ(ItemOf(library), m_tree->GetSelection());
    // The same name twice: the node was asked both times and refused the first.
    EXPECT_EQ((std::vector<wxString>{wxS("Family"), wxS("Family")}), library->deleted);
}

TEST_F(NodeControllerGui, AlbumButtonTipsFollowTheMediaType)
{
    Start(SKIN_NODES);
    auto* create = dynamic_cast<VDBitmapButton*>(m_nodeTree->GetCreateAlbumButton());
    auto* remove = dynamic_cast<VDBitmapButton*>(m_nodeTree->GetRemoveAlbumButton());
    // The casts give null for a button of another class, so both are checked before use.
    ASSERT_TRUE(create && remove);
    const struct
    {
        int mediaType;
        const char* create;
        const char* remove;
    } cases[] = {
        {ContentItem::MEDIA_MUSIC, "Create Playlist", "Remove Playlist"},
        {ContentItem::MEDIA_PHOTO, "Create Album", "Remove Album"},
        {ContentItem::MEDIA_VIDEO, "Create Playlist", "Remove Playlist"},
    };
    for (const auto& c : cases) {
        m_controller.SetMediaType(c.mediaType);
        ASSERT_TRUE(create->GetToolTip() && remove->GetToolTip());
        EXPECT_EQ(wxString::FromUTF8(c.create), create->GetToolTip()->GetTip());
        EXPECT_EQ(wxString::FromUTF8(c.remove), remove->GetToolTip()->GetTip());
    }
}

TEST_F(NodeControllerGui, AlbumsAddedFromAWorkerReachTheTreeOnTheGuiThread)
{
    Start(SKIN_NODES);
    ItemOf(library)->SetExpanded(false);
    // The worker goes through the services object and never touches the tree itself. Its four
    // calls may leave only one new row: the second Imported repeats a name, Songs is for music
    // while photos are shown, and Family is already there.
    std::thread worker([this] {
        NodeControllerServices* services = GetNodeControllerServices();
        services->AddAlbumItem(library, wxS("Imported"), ContentItem::MEDIA_PHOTO, true);
        services->AddAlbumItem(library, wxS("Imported"), ContentItem::MEDIA_PHOTO, true);
        services->AddAlbumItem(library, wxS("Songs"), ContentItem::MEDIA_MUSIC, true);
        services->AddAlbumItem(library, wxS("Family"), ContentItem::MEDIA_PHOTO, false);
    });
    // The worker has finished before any events are pumped, so all four requests are waiting when
    // the GUI thread takes them.
    worker.join();
    EXPECT_TRUE(test::PumpUntil([this] { return AlbumItem(library, wxS("Imported")) != nullptr; }));
    // One more round for the requests behind the first, so that a wrong extra row would be seen.
    test::PumpEventsOnce();
    EXPECT_EQ(Labels({"Holidays", "Family", "Imported"}), ChildLabels(ItemOf(library)));
    EXPECT_TRUE(ItemOf(library)->IsExpanded());
}

TEST_F(NodeControllerGui, NewAlbumsOfTheLibraryStandWhereARestartListsThem)
{
    Start(SKIN_NODES);
    ASSERT_TRUE(ItemOf(facebook));
    // Always takes the first child anew, because a deleted row can no longer lead to its sibling.
    for (ZoltTreeItem* album = ItemOf(library)->GetFirstChild(); album; album = ItemOf(library)->GetFirstChild())
        m_tree->DeleteItem(album);
    // The library lists its albums by name, ASCII letters in upper case (its
    // SQL upper()); another node keeps them in the order they came.
    NodeControllerServices* services = GetNodeControllerServices();
    // The casts give both pointers one type, which the braced list needs.
    for (ZoltNode* node : {static_cast<ZoltNode*>(library), static_cast<ZoltNode*>(facebook)})
        for (const wxChar* name : {wxS("Northern"), wxS("autumn"), wxS("Zoo"), wxS("Beach"), wxS("\u00c9t\u00e9")})
            services->AddAlbumItem(node, name, ContentItem::MEDIA_PHOTO, false);
    // Called on the GUI thread, so the rows stand at once and no events are pumped. In upper case
    // the order is AUTUMN, BEACH, NORTHERN, ZOO; the accented letter is not ASCII and sorts after
    // Z.
    EXPECT_EQ(Labels({"autumn", "Beach", "Northern", "Zoo", "\u00c9t\u00e9"}), ChildLabels(ItemOf(library)));
    EXPECT_EQ(Labels({"Northern", "autumn", "Zoo", "Beach", "\u00c9t\u00e9"}), ChildLabels(ItemOf(facebook)));
}

TEST_F(NodeControllerGui, TransferEventsMarkTheNodesItem)
{
    Start(SKIN_NODES);
    wxCommandEvent started(wxEVT_NODE_TRANSFER_STARTED);
    // The client data is an untyped pointer, so it has to be stored as the base type the receiver
    // casts it back to.
    started.SetClientData(static_cast<ZoltNode*>(flickr));
    m_nodeTree->GetEventHandler()->ProcessEvent(started);
    EXPECT_TRUE(ItemOf(flickr)->IsTransferring());
    wxCommandEvent finished(wxEVT_NODE_TRANSFER_FINISHED);
    finished.SetClientData(static_cast<ZoltNode*>(flickr));
    finished.SetInt(0);
    m_nodeTree->GetEventHandler()->ProcessEvent(finished);
    EXPECT_FALSE(ItemOf(flickr)->IsTransferring());
}

TEST_F(NodeControllerGui, DroppingOnANodeThatIsNotSignedInQueuesNothing)
{
    Start(SKIN_NODES);
    ContentList list;
    // The node is not signed in, so the transfer is refused with a message and nothing is left
    // waiting to be sent later.
    m_controller.TransferItemsToNode(flickr, &list);
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_TRUE(m_ui.messages[0].text.StartsWith(wxS("Please make sure to Login to this site first.")));
    EXPECT_EQ(wxS("Transfer Error"), m_ui.messages[0].caption);
    EXPECT_FALSE(flickr->HasQueuedItems());
}

TEST_F(NodeControllerGui, ARefusedCloseLeavesTheControllerOpen)
{
    Start(SKIN_NODES);
    auto* thread = new BusyThread;
    ASSERT_TRUE(thread->Start());
    // The thread does not end until allowExit is set, so the stop fails.
    EXPECT_FALSE(m_controller.StopAllThreads());
    // A refused stop has to undo the closing state, or the controller would go on running as if it
    // were shutting down.
    EXPECT_FALSE(m_controller.IsClosing());
    thread->allowExit = true;
    EXPECT_TRUE(m_controller.StopAllThreads());
    EXPECT_TRUE(m_controller.IsClosing());
}

// Drives as the watcher reports them: a stick makes a disk node, an audio CD
// a music-only node; other kinds have no maker.
class DeviceNodesGui : public NodeControllerGui
{
protected:
    DeviceNodesGui()
    {
        // The makers leave the name empty so that the controller has to find one, from the label
        // or the root path. The blank CD's maker gives its own name.
        m_controller.RegisterDeviceNodeMaker(DEVICE_REMOVABLE_DISK, [](const DeviceInfo&) {
            return new LocalNode(ZoltNode::KIND_DISK, wxString());
        });
        m_controller.RegisterDeviceNodeMaker(DEVICE_AUDIO_CD, [](const DeviceInfo&) {
            auto* cd = new LocalNode(ZoltNode::KIND_AUDIO_CD, wxString());
            cd->offers = ZoltNode::MASK_MUSIC;
            return cd;
        });
        m_controller.RegisterDeviceNodeMaker(DEVICE_BLANK_CD, [](const DeviceInfo&) {
            return new LocalNode(ZoltNode::KIND_BLANK_CD, wxS("Blank CD"));
        });
        for (int type : {ContentItem::MEDIA_PHOTO, ContentItem::MEDIA_VIDEO, ContentItem::MEDIA_MUSIC})
            m_heard[type] = wxString();
    }

    // The label is optional. Without one, the node is named after its root path.
    static DeviceInfo Drive(int kind, const wxString& root, const wxString& label = wxString())
    {
        DeviceInfo device;
        device.m_kind = kind;
        device.m_rootPath = root;
        device.m_label = label;
        return device;
    }

    // Each envelope writes down the removal events it handles.
    void ListenToEnvelopes()
    {
        for (int type : {ContentItem::MEDIA_PHOTO, ContentItem::MEDIA_VIDEO, ContentItem::MEDIA_MUSIC}) {
            m_envelopes[type]->Bind(wxEVT_DEVICE_REMOVED, [this, type](wxCommandEvent& event) {
                // The text grows with each event, so it shows both how many came and in what
                // order. The type is captured by value, because the loop variable is gone when the
                // handler runs.
                m_heard[type] << wxS("device:") << event.GetString() << wxS(" ");
            });
            m_envelopes[type]->Bind(wxEVT_AUDIO_CD_REMOVED, [this, type](wxCommandEvent& event) {
                m_heard[type] << wxString::Format("cd:%#x ", event.GetInt());
            });
        }
    }

    std::map<int, wxString> m_heard;
};

// A registered worker that reads from one node until it is stopped.
class NodeUser : public BusyThread
{
public:
    explicit NodeUser(const ZoltNode* node) : m_node(node) {}
    // Lets the registry pick out the workers that read from a leaving node and leave the others
    // running.
    bool IsUsingNode(const ZoltNode* node) const override { return node == m_node; }

private:
    // Only compared and never followed, so it does no harm once the node is gone.
    const ZoltNode* m_node;
};

TEST_F(DeviceNodesGui, ArrivingDrivesBecomeNodesInCategoryOrderWithoutSelection)
{
    Start(SKIN_NODES);
    // The CD arrives before the stick, so the order checked below cannot come from the order of
    // arrival.
    ZoltNode* cd = m_controller.AddDeviceNode(Drive(DEVICE_AUDIO_CD, wxS("/dev/sr0"), wxS("Greatest Hits")), true);
    ZoltNode* stick = m_controller.AddDeviceNode(Drive(DEVICE_REMOVABLE_DISK, wxS("/media/u/STICK")), true);
    ASSERT_TRUE(stick && cd);
    EXPECT_EQ(stick->GetName(), wxS("Removable Drive (/media/u/STICK)"));
    EXPECT_EQ(stick->GetRootPath(), wxS("/media/u/STICK"));
    EXPECT_EQ(cd->GetName(), wxS("Greatest Hits"));  // the label names it
    // The CD offers no photos: registered after the stick, but no item yet.
    EXPECT_EQ(m_controller.GetNode(1), stick);
    EXPECT_EQ(m_controller.GetNode(2), cd);
    EXPECT_EQ(Labels({"My Computer", "Removable Drive (/media/u/STICK)", "[Online]", "Facebook", "Flickr"}),
              TopLabels());
    // The new rows went in around the selected one without taking the selection.
    EXPECT_EQ(ItemOf(library), m_tree->GetSelection());
    m_controller.SetMediaType(ContentItem::MEDIA_MUSIC);
    // Music is what the CD offers, so its row appears now.
    EXPECT_NE(ItemOf(cd), nullptr);

    const int count = m_controller.GetNodeCount();
    // No maker is registered for these kinds, so they get no node and the count stays the same.
    for (int kind : {DEVICE_FIXED_DISK, DEVICE_NETWORK_DRIVE, DEVICE_DLNA_SERVER})
        EXPECT_EQ(m_controller.AddDeviceNode(Drive(kind, wxS("/mnt/x")), true), nullptr) << kind;
    EXPECT_EQ(m_controller.GetNodeCount(), count);
}

// A media server's node, placed by its order key (here its device label).
class KeyedServerNode : public LocalNode
{
public:
    explicit KeyedServerNode(const wxString& key) : LocalNode(ZoltNode::KIND_DLNA, wxString()), m_key(key) {}
    // Fixed when the node is made and separate from its name, so renaming the node cannot move it.
    wxString GetOrderKey() const override { return m_key; }

private:
    wxString m_key;
};

TEST_F(DeviceNodesGui, ServersStandInTheirOrderAndKeepItWhenRenamed)
{
    Start(SKIN_NODES);
    m_controller.RegisterDeviceNodeMaker(DEVICE_DLNA_SERVER,
                                         [](const DeviceInfo& device) { return new KeyedServerNode(device.m_label); });
    // The root path is the name in small letters and the label is the name as written, so Twin has
    // the root twin. The servers arrive as Twin, Alpha, Zulu and have to stand as Alpha, Twin,
    // Zulu.
    for (const char* name : {"Twin", "Alpha", "Zulu"})
        ASSERT_NE(m_controller.AddDeviceNode(Drive(DEVICE_DLNA_SERVER, wxString(name).Lower(), name), true), nullptr);
    EXPECT_EQ(Labels({"My Computer", "Alpha", "Twin", "Zulu", "[Online]", "Facebook", "Flickr"}), TopLabels());
    // The library is node 0 and Alpha node 1, so this chooses Twin.
    m_tree->SelectItem(ItemOf(m_controller.GetNode(2)));

    // The node is found by its root path, not by its old name.
    m_controller.RenameDeviceNode(wxS("twin"), wxS("Twin (Beta)"));
    EXPECT_EQ(Labels({"My Computer", "Alpha", "Twin (Beta)", "Zulu", "[Online]", "Facebook", "Flickr"}), TopLabels());
    EXPECT_EQ(m_controller.GetNode(2)->GetName(), wxS("Twin (Beta)"));
    // The row stayed selected through the change of label.
    EXPECT_EQ(m_tree->GetSelection(), ItemOf(m_controller.GetNode(2)));
    // No node of that root: nothing changes.
    m_controller.RenameDeviceNode(wxS("gone"), wxS("Gone"));
    EXPECT_EQ(Labels({"My Computer", "Alpha", "Twin (Beta)", "Zulu", "[Online]", "Facebook", "Flickr"}), TopLabels());
}

TEST_F(DeviceNodesGui, TheSkinMayIgnoreBlankCds)
{
    Start(SKIN_NODES);
    EXPECT_NE(m_controller.AddDeviceNode(Drive(DEVICE_BLANK_CD, wxS("/dev/sr0")), true), nullptr);
    // The new skin is loaded without another Init, so the setting is read when the disc arrives.
    ASSERT_TRUE(LoadSkin(wxS("<Controls><IgnoreBlankCD/></Controls>")));
    // A different drive from the first one, so the refusal cannot come from the drive being known
    // already.
    EXPECT_EQ(m_controller.AddDeviceNode(Drive(DEVICE_BLANK_CD, wxS("/dev/sr1")), true), nullptr);
}

TEST_F(DeviceNodesGui, OnlyASkinThatSupportsDlnaListensForMediaServers)
{
    m_config->Write(wxS("/DLNA/Interface"), wxS("none"));
    // The skin without support goes first, before this test has had any callback set. Init alone
    // does the work, so no tree is needed.
    for (bool supported : {false, true}) {
        ASSERT_TRUE(LoadSkin(supported ? wxS("<Controls><SupportsDLNA/></Controls>") : wxS("<Controls/>")));
        m_controller.Init();
        DlnaOptionValues options;
        DlnaReadOptions(&options);
        EXPECT_EQ(options.serverCallback != nullptr, supported);
        // The callback and its context go together: either both are set or neither.
        EXPECT_EQ(options.serverContext != nullptr, supported);
    }
}

TEST_F(DeviceNodesGui, ALeavingDriveMovesTheSelectionStopsItsWorkersAndGoes)
{
    Start(SKIN_NODES);
    ListenToEnvelopes();
    // One root path is the beginning of the other. Comparing only the first letters would take AB
    // away together with A.
    ZoltNode* stick = m_controller.AddDeviceNode(Drive(DEVICE_REMOVABLE_DISK, wxS("/media/u/A"), wxS("A")), true);
    ZoltNode* other = m_controller.AddDeviceNode(Drive(DEVICE_REMOVABLE_DISK, wxS("/media/u/AB"), wxS("AB")), true);
    ASSERT_TRUE(stick && other);
    m_tree->SelectItem(ItemOf(stick));
    // One worker reads from the leaving drive and one from the drive that stays, so the test shows
    // both who is stopped and who is left alone.
    auto* reader = new NodeUser(stick);
    auto* bystander = new NodeUser(other);
    ASSERT_TRUE(reader->Start());
    ASSERT_TRUE(bystander->Start());

    m_controller.RemoveDeviceNode(wxS("/media/u/A"));
    // The chosen row belonged to the leaving drive, so the selection goes to the library.
    EXPECT_EQ(ItemOf(library), m_tree->GetSelection());
    EXPECT_EQ(Labels({"My Computer", "AB", "[Online]", "Facebook", "Flickr"}), TopLabels());
    // The worker has to be stopped before its node is deleted, since it reads from that node.
    EXPECT_FALSE(GetThreadRegistry()->HasThread(reader));
    EXPECT_TRUE(GetThreadRegistry()->HasThread(bystander));
    for (int i = 0; i < m_controller.GetNodeCount(); ++i)
        EXPECT_NE(m_controller.GetNode(i), stick);
    // The photo envelope, the one on view, hears the event that carries the node's kind. The video
    // and music envelopes hear the one that carries the root path.
    EXPECT_EQ(m_heard[ContentItem::MEDIA_PHOTO], wxString::Format("cd:%#x ", ZoltNode::KIND_DISK));
    EXPECT_EQ(m_heard[ContentItem::MEDIA_VIDEO], wxS("device:/media/u/A "));
    EXPECT_EQ(m_heard[ContentItem::MEDIA_MUSIC], wxS("device:/media/u/A "));

    // A path no node has: only the players are told.
    m_controller.RemoveDeviceNode(wxS("/media/u/C"));
    // The text also holds the first removal, so the second event was added exactly once.
    EXPECT_EQ(m_heard[ContentItem::MEDIA_MUSIC], wxS("device:/media/u/A device:/media/u/C "));
    EXPECT_EQ(m_heard[ContentItem::MEDIA_PHOTO], wxString::Format("cd:%#x ", ZoltNode::KIND_DISK));
    // Its node still exists here. The worker has to end before the fixture takes the controller
    // and its nodes down.
    EXPECT_TRUE(GetThreadRegistry()->StopThread(bystander));
}

// Get-media runs started by the controller: the camera driver (a script of
// the test's that writes down its arguments and ends with a chosen code) and
// what its code leads to, and the end of a run.
class GetMediaRunsGui : public DeviceNodesGui
{
protected:
    GetMediaRunsGui()
    {
        m_pictures = m_sandbox.File(wxS("Pictures"));
        wxFileName::Mkdir(m_pictures, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The desktop's user-dirs file says where the pictures folder is. The sandbox stands in
        // for the home folder, so the copied files would go there and not to the real one.
        EXPECT_TRUE(test::WriteTextFile(m_sandbox.File(wxS(".config/user-dirs.dirs")),
                                        wxS("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n")));
    }

    // A driver ending with the code; its arguments go to argv.txt.
    wxString WriteDriver(int exitCode)
    {
        // The exit code is part of the name, so each case has its own script.
        const wxString path = m_scripts.File(wxString::Format("driver%d", exitCode));
        // The doubled percent sign leaves a single one for the shell's printf, which writes each
        // argument on a line of its own. The redirection empties the file first, so it holds the
        // arguments of the last run only.
        EXPECT_TRUE(test::WriteTextFile(path, wxString::Format("#!/bin/sh\nprintf '%%s\\n' \"$@\" > %s\nexit %d\n",
                                                               test::ShellQuote(m_scripts.File(wxS("argv.txt"))),
                                                               exitCode)));
        // The driver is started as a program, so the script needs the permission to run.
        EXPECT_EQ(test::RunShell("chmod +x " + test::ShellQuote(path)), 0);
        return path;
    }
    wxString RecordedArguments() { return test::CaptureShell("cat " + test::ShellQuote(m_scripts.File(wxS("argv.txt")))); }

    // The progress panel is the visible sign that copying has begun.
    bool IsPanelShown() const { return m_nodeTree->GetImportProgress()->IsShown(); }

    test::HomeSandbox m_sandbox;
    test::TempDir m_scripts;
    wxString m_pictures;
};

TEST_F(GetMediaRunsGui, TheDriversExitCodeDecidesWhetherTheRunStarts)
{
    Start(SKIN_NODES);
    struct Case
    {
        int exitCode;
        bool remove;
        const char* message;  // caption: text, or empty when the run starts
    };
    // Exit code 0 means no photos, 255 no camera, and 3 starts the run. The starting case has to
    // stay last, because its run is still open when the end is tested after the loop.
    const Case cases[] = {
        {0, false, "No Photos: No Photos were found in the Camera."},
        {255, true, "No Camera Found: No Camera found plugged into the USB drive of your Computer.\n\n"
                    "Please plug in Camera and try again."},
        {3, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        m_ui.messages.clear();
        GetMediaData& record = m_controller.GetMediaRecord();
        // The controller keeps one record for all runs, so whatever the case before left in it is
        // cleared first.
        record.Reset();
        record.m_mediaTypes = 3;
        record.m_deleteAfterCopy = c.remove;
        record.SetProgramPath(WriteDriver(c.exitCode));
        m_controller.GetMediaFromDevice();
        // Active from the moment the driver is launched, before its result is known. This is what
        // keeps the second call from starting another.
        EXPECT_TRUE(m_controller.IsMediaRunActive());
        // A second start while the driver runs is ignored.
        m_controller.GetMediaFromDevice();
        // Either outcome ends the wait, so a wrong one fails in the checks below and not by
        // running out of time.
        ASSERT_TRUE(test::PumpUntil([this] { return !m_ui.messages.empty() || IsPanelShown(); }));
        // The first argument is the pictures folder, and -d follows only when the photos are to be
        // deleted after copying. For exit code 255 the file therefore holds two lines, and for 0
        // only one.
        EXPECT_EQ(RecordedArguments(), m_pictures + (c.remove ? wxS("\n-d") : wxS("")));
        if (*c.message) {
            ASSERT_EQ(m_ui.messages.size(), 1u);
            EXPECT_EQ(m_ui.messages[0].caption + wxS(": ") + m_ui.messages[0].text, wxString::FromUTF8(c.message));
            EXPECT_FALSE(IsPanelShown());
            // After a refusal the run is over, so the user can start again at once.
            EXPECT_FALSE(m_controller.IsMediaRunActive());
        } else {
            EXPECT_TRUE(m_ui.messages.empty());
            EXPECT_TRUE(IsPanelShown());
        }
    }

    // The end: the panel goes and the user hears of it.
    m_controller.OnGetMediaComplete();
    EXPECT_FALSE(IsPanelShown());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption + wxS(": ") + m_ui.messages[0].text,
              wxS("Get media complete: Getting media from device has completed."));
}

TEST_F(GetMediaRunsGui, ADriverThatCannotStartFindsNoCamera)
{
    Start(SKIN_NODES);
    // There is no file of this name, so no exit code ever comes. The user gets the same message as
    // for a missing camera.
    m_controller.GetMediaRecord().SetProgramPath(m_scripts.File(wxS("missing")));
    m_controller.GetMediaFromDevice();
    ASSERT_TRUE(test::PumpUntil([this] { return !m_ui.messages.empty(); }));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("No Camera Found"));
    EXPECT_FALSE(IsPanelShown());
}

TEST_F(GetMediaRunsGui, AStickStartsAtOnceAndSharedFilesBringTheUploadOffer)
{
    Start(SKIN_NODES);
    ZoltNode* stick = m_controller.AddDeviceNode(Drive(DEVICE_REMOVABLE_DISK, m_scripts.Path(), wxS("A")), true);
    GetMediaData& record = m_controller.GetMediaRecord();
    // With a source node there is no driver to wait for, so the panel is up as soon as the call
    // returns, with no events pumped.
    record.m_sourceNode = stick;
    record.m_mediaTypes = 1;
    m_controller.GetMediaFromDevice();
    EXPECT_TRUE(IsPanelShown());
    EXPECT_TRUE(m_controller.IsMediaRunActive());
    // The copying is stopped here, so that the end of the run comes only from the call below.
    GetThreadRegistry()->StopAllThreads(false);

    // A file marked for sharing is what makes the end of the run offer an upload.
    record.AddShareTarget(wxS("/card/a.jpg"), SHARE_FACEBOOK);
    wxString offered;
    // The offer is a modal dialog, so the call below does not return while it is open. This is
    // queued beforehand and runs inside the dialog's own event loop, where it notes the title and
    // cancels; without it the test would hang.
    m_frame->CallAfter([&offered] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal()) {
                offered = dialog->GetTitle();
                dialog->EndModal(wxID_CANCEL);
            }
        }
    });
    m_controller.OnGetMediaComplete();
    EXPECT_EQ(offered, wxS("Upload Photos and Videos to your Sites via Sendaro"));
    EXPECT_FALSE(IsPanelShown());
    EXPECT_FALSE(m_controller.IsMediaRunActive());
    // The upload offer takes the place of the message that the run has completed.
    EXPECT_TRUE(m_ui.messages.empty());
}

} // namespace
