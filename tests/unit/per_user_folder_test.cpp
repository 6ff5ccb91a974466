// Every per-user file of the panel lies in one folder, however long the configured name.

#include <gtest/gtest.h>

#include "panel_world.h"

namespace tonedeck {
namespace {

using test::PanelWorld;

TEST(PerUserFolder, ALongInstallFolderNameKeepsTheUsersFilesTogether) {
    for (const std::size_t length : {8u, 127u, 128u, 200u}) {
        PanelWorld w;
        w.config.InstallFolderName = std::u16string(length, u'F');
        const std::u16string folder = PerUserFolder(u"C:\\Users\\user\\AppData\\Roaming", w.config);
        EXPECT_EQ(w.Panel().Window().UserChoicesFile(), folder + u"AudioConfig.cfg") << length;
        EXPECT_EQ(u"C:\\Users\\user\\AppData\\Roaming\\" + w.Panel().InstallFolderName() + u"\\",
                  folder)
            << length;
        EXPECT_EQ(PerUserFolderName(w.config).size(), std::min<std::size_t>(length, 127)) << length;
    }
}

}  // namespace
}  // namespace tonedeck
