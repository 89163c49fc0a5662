// What each web service needs set before it signs in: the settings it names
// as missing are entries of the shipped settings file and of the README's
// table of them, and once they hold something none is missing.

#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "web/NodeFacebook.h"
#include "web/NodeFlickr.h"
#include "web/NodeKodakGallery.h"
#include "web/NodeMySpace.h"
#include "web/NodePicasa.h"
#include "web/NodeShutterFly.h"
#include "web/NodeTinyPic.h"
#include "web/NodeTwitgoo.h"
#include "web/NodeTwitpic.h"
#include "web/NodeTwitter.h"
#include "web/NodeWalmart.h"
#include "web/NodeYouTube.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/fileconf.h>

#include <functional>
#include <memory>

namespace {

TEST(WebServiceSettings, EachServiceNamesShippedSettingsThatTheReadmeLists)
{
    test::ScopedConfig config;
    wxFileConfig shipped(wxString(), wxString(), test::SourceDir() + wxS("/resources/Config.txt"), wxString(),
                         wxCONFIG_USE_LOCAL_FILE);
    wxString readme;
    ASSERT_TRUE(wxFFile(test::SourceDir() + wxS("/README.md")).ReadAll(&readme));

    const std::vector<std::function<NodeInternet*()>> makers = {
        [] { return new NodeFacebook; }, [] { return new NodeFlickr; },    [] { return new NodePicasa; },
        [] { return new NodeYouTube; },  [] { return new NodeMySpace; },   [] { return new NodeTwitter; },
        [] { return new NodeTwitgoo; },  [] { return new NodeTwitpic; },   [] { return new NodeTinyPic; },
        [] { return new NodeKodakGallery; }, [] { return new NodeShutterFly; }, [] { return new NodeWalmart; }};
    for (const auto& make : makers) {
        std::unique_ptr<NodeInternet> node(make());
        SCOPED_TRACE(&make - makers.data());
        // With nothing set, every service misses something.
        const wxArrayString missing = node->GetMissingSettings();
        EXPECT_FALSE(missing.empty());
        for (const wxString& setting : missing) {
            EXPECT_TRUE(shipped.HasEntry(setting)) << setting;
            EXPECT_TRUE(readme.Contains(wxS("`") + setting.AfterLast('/') + wxS("`"))) << setting;
            config->Write(setting, wxS("http://127.0.0.1:9"));
        }
        EXPECT_TRUE(node->GetMissingSettings().empty());
        config->DeleteAll();
    }
}

} // namespace
