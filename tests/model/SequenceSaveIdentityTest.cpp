#include "FileIdentity.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "TableCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t ANOTHER_USER = 4321;

const std::string OLD_BYTES = "old content, longer than nothing";

// What a case sets up: the name given to the save, and the file that should end up with the
// new bytes (the same, or the end of a link).
struct Scene {
    fs::path folder;
    fs::path saved;
    fs::path file;
};

void makeFile(const fs::path& path, mode_t mode, uid_t owner, gid_t group) {
    writeBytes(path, OLD_BYTES);
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    setAttribute(path, "user.origin", "kept");
}

void ownFolder(const Scene& scene) {
    ASSERT_EQ(::chown(scene.folder.c_str(), UNPRIVILEGED_USER, UNPRIVILEGED_GROUP), 0);
}

void songOf(Scene& scene, mode_t mode, uid_t owner, gid_t group) {
    scene.saved = scene.file = scene.folder / "song.lsSeq";
    makeFile(scene.file, mode, owner, group);
}

// A link "song.lsSeq" owned by `linkOwner` to the user's "victim.lsSeq" in a folder like /tmp.
void stickyFolderLink(Scene& scene, uid_t linkOwner) {
    ASSERT_EQ(::chmod(scene.folder.c_str(), 01777), 0);
    scene.file = scene.folder / "victim.lsSeq";
    makeFile(scene.file, 0644, UNPRIVILEGED_USER, UNPRIVILEGED_GROUP);
    scene.saved = scene.folder / "song.lsSeq";
    fs::create_symlink("victim.lsSeq", scene.saved);
    ASSERT_EQ(::lchown(scene.saved.c_str(), linkOwner, linkOwner), 0);
}

// As after `setfacl -m u:4242:rw song && chmod g-rwx song`: the mask, shown as the group bits,
// lets nobody but the owner and user 4242 write.
const std::string RESTRICTING_ACL = aclValue({{ACL_OWNER, 6},
                                              {ACL_NAMED_USER, 6, 4242},
                                              {ACL_OWNING_GROUP, 4},
                                              {ACL_MASK_ENTRY, 0},
                                              {ACL_OTHERS, 4}});

// A file of `owner`'s that everyone may write, in a folder like /tmp that root owns.
void stickyFolderFile(Scene& scene, uid_t owner) {
    ASSERT_EQ(::chmod(scene.folder.c_str(), 01777), 0);
    songOf(scene, 0666, owner, owner);
}

struct SaveCase {
    const char* name;
    bool asUser; // saves as an ordinary user rather than as root
    void (*arrange)(Scene&);
    bool saved;
    mode_t mode;
    uid_t owner;
    nlink_t links;
};

std::ostream& operator<<(std::ostream& out, const SaveCase& c) {
    return out << c.name;
}

const SaveCase SAVE_CASES[] = {
    // Refused, as writing the file directly would be.
    {"ReadOnlyOwnFile", true,
     [](Scene& s) {
         ownFolder(s);
         songOf(s, 0444, UNPRIVILEGED_USER, UNPRIVILEGED_GROUP);
     },
     false, 0444, UNPRIVILEGED_USER, 1},
    {"OtherUsersFileInOwnFolder", true,
     [](Scene& s) {
         ownFolder(s);
         songOf(s, 0644, 0, 0);
     },
     false, 0644, 0, 1},
    // A new file could not belong to its owner: it is written in place.
    {"GroupWritableFileOfAnotherUser", true,
     [](Scene& s) {
         ownFolder(s);
         songOf(s, 0664, ANOTHER_USER, UNPRIVILEGED_GROUP);
     },
     true, 0664, ANOTHER_USER, 1},
    {"OwnFileInFolderNotWritable", true,
     [](Scene& s) { songOf(s, 0640, UNPRIVILEGED_USER, UNPRIVILEGED_GROUP); }, true, 0640,
     UNPRIVILEGED_USER, 1},
    {"HardLinks", false,
     [](Scene& s) {
         songOf(s, 0644, 0, 0);
         fs::create_hard_link(s.file, s.folder / "other.lsSeq");
     },
     true, 0644, 0, 2},
    // Replaced, with the ACL copied: the group bits stay those of its mask.
    {"AccessAcl", false,
     [](Scene& s) {
         songOf(s, 0644, 0, 0);
         setAttribute(s.file, "system.posix_acl_access", RESTRICTING_ACL);
     },
     true, 0604, 0, 1},
    {"AccessAclOfOwnFile", true,
     [](Scene& s) {
         ownFolder(s);
         songOf(s, 0644, UNPRIVILEGED_USER, UNPRIVILEGED_GROUP);
         setAttribute(s.file, "system.posix_acl_access", RESTRICTING_ACL);
     },
     true, 0604, UNPRIVILEGED_USER, 1},
    // A new file inherits the folder's default ACL, which the old file did not have.
    {"FolderWithDefaultAcl", false,
     [](Scene& s) {
         songOf(s, 0644, 0, 0);
         setAttribute(s.folder, "system.posix_acl_default",
                      aclValue({{ACL_OWNER, 7},
                                {ACL_NAMED_USER, 7, 4242},
                                {ACL_OWNING_GROUP, 7},
                                {ACL_MASK_ENTRY, 7},
                                {ACL_OTHERS, 7}}));
     },
     true, 0644, 0, 1},
    // Only a privileged user may set "security." attributes, so the copy fails: written in place.
    {"AttributeUserMayNotSet", true,
     [](Scene& s) {
         ownFolder(s);
         songOf(s, 0644, UNPRIVILEGED_USER, UNPRIVILEGED_GROUP);
         setAttribute(s.file, "security.lumastrand-test", "kept");
     },
     true, 0644, UNPRIVILEGED_USER, 1},
    // The kernel's rule for links in sticky world-writable folders.
    {"StickyFolderLinkOfAnotherUser", true, [](Scene& s) { stickyFolderLink(s, ANOTHER_USER); },
     false, 0644, UNPRIVILEGED_USER, 1},
    {"StickyFolderOwnLink", true, [](Scene& s) { stickyFolderLink(s, UNPRIVILEGED_USER); }, true,
     0644, UNPRIVILEGED_USER, 1},
    {"StickyFolderLinkOfFolderOwner", true, [](Scene& s) { stickyFolderLink(s, 0); }, true, 0644,
     UNPRIVILEGED_USER, 1},
    // And for regular files there: another user's is refused even when anyone may write it.
    {"StickyFolderFileOfAnotherUser", true, [](Scene& s) { stickyFolderFile(s, ANOTHER_USER); },
     false, 0666, ANOTHER_USER, 1},
    {"StickyFolderFileOfFolderOwner", true, [](Scene& s) { stickyFolderFile(s, 0); }, true, 0666, 0,
     1},
};

} // namespace

class SequenceSaveIdentity : public TempFolderTest, public testing::WithParamInterface<SaveCase> {};

// Checks everything that makes the file what it is, and that the folder holds what it held.
TEST_P(SequenceSaveIdentity, KeepsFileOrRefuses) {
    const SaveCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting up files of other users needs root";
    Scene scene{folder, {}, {}};
    ASSERT_NO_FATAL_FAILURE(c.arrange(scene));
    const auto attributesBefore = attributesOf(scene.file);
    const auto namesBefore = namesIn(folder);
    const SequenceTable table = exampleTable();
    const std::string path = scene.saved.string();

    const bool saved = c.asUser ? runAsUnprivilegedUser([&] { return saveSequence(path, table); })
                                : saveSequence(path, table);

    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(readBytes(scene.file), saved ? formatSequence(table) : OLD_BYTES);
    struct stat info {};
    ASSERT_EQ(::stat(scene.file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << (info.st_mode & 07777);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_nlink, c.links);
    EXPECT_EQ(attributesOf(scene.file), attributesBefore);
    EXPECT_EQ(namesIn(folder), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceSaveIdentity, testing::ValuesIn(SAVE_CASES),
                         [](const testing::TestParamInfo<SaveCase>& info) {
                             return std::string(info.param.name);
                         });
