#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TemporaryFolder.h"
#include "document/Files.h"
#include "document/TarselDoc.h"
#include "document/Transfer.h"
#include "engine/Execute.h"
#include "objects/Locale.h"

namespace tarsel {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// What the flushes of one write reached, by the path of the flushed file or folder as the
// system names its open descriptor at that moment; the flush numbered `failing` (from 1)
// fails as a failing disk would.
struct FlushLog {
    static inline std::vector<fs::path> flushed;
    static inline size_t failing = 0;

    static int Sync(int descriptor) {
        flushed.push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor)));
        if (flushed.size() == failing) {
            errno = EIO;
            return -1;
        }
        return fsync(descriptor);
    }
};

class DurableWriteTest : public ::testing::Test {
protected:
    DurableWriteTest() : previous_(SetSyncFunction(&FlushLog::Sync)) {
        SetLocaleCharacters({});
        document.NewDocument();
        ExecuteLine(u"1 'x' sto 2 3");
        FlushLog::flushed.clear();
        FlushLog::failing = 0;
    }
    ~DurableWriteTest() override { SetSyncFunction(previous_); }

    std::string FileText(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The three writers of the program, each writing the file `name` in the folder.
    struct Writer {
        const char* name;
        std::function<bool(const fs::path&)> write;
    };
    std::vector<Writer> Writers() {
        return {
            {"x", [this](const fs::path& file) { return !document.Save(file); }},
            {"calc.TXT",
             [this](const fs::path& file) { return ExportTextFile(document.Data(), file); }},
            {"x",
             [this](const fs::path& file) {
                 return ExportHp48(document.Data(), file.parent_path()).ok;
             }},
        };
    }

    TemporaryFolder folder;
    CTarselDoc document;

private:
    SyncFunction previous_;
};

// The new file reaches the disk under its temporary name, before the rename makes it the
// file; the folder, which holds the rename, follows.
TEST_F(DurableWriteTest, FileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    for (const Writer& writer : Writers()) {
        const fs::path file = folder / writer.name;
        FlushLog::flushed.clear();
        ASSERT_TRUE(writer.write(file)) << writer.name;
        ASSERT_EQ(FlushLog::flushed.size(), 2u) << writer.name;
        const fs::path temporary = FlushLog::flushed[0];
        EXPECT_EQ(temporary.parent_path(), fs::canonical(folder.Path()));
        EXPECT_TRUE(temporary.filename().string().starts_with(writer.name + std::string(".tmp")))
            << temporary;
        EXPECT_EQ(FlushLog::flushed[1], fs::canonical(folder.Path()));
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_FALSE(FileText(file).empty());
    }
}

// A flush that fails is a failed write: before the rename the previous file stays as it
// was and the temporary file goes; after it, the new file is in place but the writer still
// hears that it may not survive a power cut.
TEST_F(DurableWriteTest, FailingFlushFailsTheWrite) {
    for (const Writer& writer : Writers()) {
        const fs::path file = folder / writer.name;
        ASSERT_TRUE(writer.write(file));
        const std::string previous = FileText(file);
        ExecuteLine(u"4 'x' sto");
        for (const size_t failing : {1, 2}) {
            FlushLog::flushed.clear();
            FlushLog::failing = failing;
            EXPECT_FALSE(writer.write(file)) << writer.name << " flush " << failing;
            EXPECT_EQ(FlushLog::flushed.size(), failing);
            EXPECT_EQ(FileText(file) == previous, failing == 1) << writer.name;
            EXPECT_EQ(
                std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
        }
        FlushLog::failing = 0;
        fs::remove(file);
        ExecuteLine(u"1 'x' sto");
    }
}

}  // namespace
}  // namespace tarsel
