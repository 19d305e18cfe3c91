/*
 * Resolves names through the static AssetPaths lookup against a temporary folder tree and checks
 * which file wins, which answers are kept and when they are dropped. The fixture points
 * process-wide state, the asset folder and the data root, into its own folder and puts it back
 * afterwards, so these tests must not run side by side in one process. An answer once given, an
 * empty one included, stays until AssetPaths::Reset or a new data root. That is why a test that
 * changes the disk after a lookup has to reset before it expects a new answer.
 */
#include "data/AssetPaths.h"
#include "testbed/support/TempFolder.h"

#include <future>
#include <gmock/gmock.h>
#include <thread>

namespace qel {
namespace {

/// A data root "root", an app whose asset folder is "app/assets", and so the overlay "app/GameDataOverlay".
class AssetPathsTest : public testing::Test {
protected:
    AssetPathsTest()
    {
        Folders::SetAssets(_folder / "app" / "assets");
        std::filesystem::create_directories(_folder / "root");
        // Setting the root also drops kept answers, as the generation test below checks, so
        // nothing an earlier test looked up reaches this one.
        AssetPaths::SetDataRoot(_folder / "root");
    }
    ~AssetPathsTest() override
    {
        // The destructor body runs before _folder is destroyed, so the static paths have left the
        // folder by the time it goes.
        AssetPaths::SetDataRoot({});
        Folders::SetAssets(_assetsBefore);
    }

    // Unlike InOverlay this does not reset, so a test can add a file behind the back of the kept
    // answers.
    Path InRoot(const Path& name) const { return _folder.Write("root" / name, "r"); }
    Path InOverlay(const Path& name) const
    {
        const Path path = _folder.Write(Path("app") / "GameDataOverlay" / name, "o");
        AssetPaths::Reset(); // The overlay appeared after the first look.
        return path;
    }
    const Path& Base() const { return _folder.Path(); }

    testbed::TempFolder _folder;

private:
    // Initialised before the constructor body runs, so it holds the folder that was set before
    // SetAssets replaced it.
    Path _assetsBefore = Folders::Assets();
};

TEST_F(AssetPathsTest, TheOverlayWinsAndAnEarlierFolderWinsOverALaterOne)
{
    const Path root = InRoot("Data/skin/a.x");
    InRoot("Data/skinobject/b.x");
    const Path skinB = InRoot("Data/skin/b.x");
    EXPECT_EQ(AssetPaths::FindX("a.x"), root);
    const Path overlay = InOverlay("Data/skin/a.x");
    EXPECT_EQ(AssetPaths::FindX("a.x"), overlay);
    // Both folders hold a b.x, and Data/skin is searched ahead of Data/skinobject.
    EXPECT_EQ(AssetPaths::FindX("b.x"), skinB);
    EXPECT_EQ(AssetPaths::OverlayTwin(AssetPaths::Skin()), Base() / "app" / "GameDataOverlay" / "Data" / "skin");
    // A folder outside the data root has no counterpart in the overlay and gives an empty path.
    EXPECT_EQ(AssetPaths::OverlayTwin(Base() / "elsewhere"), Path());
}

TEST_F(AssetPathsTest, ThreeSpellingsThenTheFolderIndex)
{
    const Path upper = InRoot("Data/skinobject/SWORD.CPS");
    const Path mixed = InRoot("Data/skinobject/Shield.Cps");
    EXPECT_EQ(AssetPaths::FindCps("sword.cps"), upper);
    // On disk the name is Shield.Cps, neither all upper nor all lower case, so only a comparison
    // that ignores case can match it.
    EXPECT_EQ(AssetPaths::FindCps("SHIELD.CPS"), mixed);
    EXPECT_EQ(AssetPaths::FindCps("shield.cps"), mixed);
    EXPECT_EQ(AssetPaths::FindCps("sub\\Shield.CPS"), mixed); // The index goes by the file-name part.
    EXPECT_EQ(AssetPaths::FindCps("none.cps"), Path());
    EXPECT_EQ(AssetPaths::FindCps(""), Path());
    // FindInFolder stops short of the index: it misses Shield.Cps under the very name that FindCps
    // has just resolved.
    EXPECT_EQ(AssetPaths::FindInFolder(AssetPaths::SkinObject(), "shield.cps"), Path());

    // Two names that differ only in case: the exact spelling wins.
    const Path lower = InRoot("Data/skinobject/Twin.cps");
    // This needs a file system that tells case apart; on another one both writes would land in a
    // single file.
    const Path upper2 = InRoot("Data/skinobject/TWIN.cps");
    EXPECT_EQ(AssetPaths::FindCps("Twin.cps"), lower);
    EXPECT_EQ(AssetPaths::FindCps("TWIN.cps"), upper2);
}

TEST_F(AssetPathsTest, AFolderIsListedOnceWhoeverAsksFirst)
{
    for (int i = 0; i < 200; ++i)
        InRoot(fmt::format("Data/piece/File{}.Pie", i));
    // Sized up front because each thread keeps a reference to its element, which a growing vector
    // would invalidate. Each thread writes its own element, so no lock is needed.
    std::vector<std::shared_ptr<const AssetPaths::Index>> seen(8);
    std::vector<std::thread> threads;
    for (auto& index : seen)
        threads.emplace_back([&index] { index = AssetPaths::FolderIndex(AssetPaths::Piece()); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& index : seen) {
        // Comparing shared pointers compares addresses: all eight threads must hold the same index
        // object, not merely equal ones.
        EXPECT_EQ(index, seen[0]);
        EXPECT_EQ(index->size(), 200u);
    }
    EXPECT_EQ(AssetPaths::FindPiece("file7.pie").filename(), "File7.Pie");
}

TEST_F(AssetPathsTest, ListingTheTextureTreesKeepsNoOtherLookupWaiting)
{
    InRoot("Textures/Map/deep/far/rock.dds");
    InRoot("Data/skin/body.x");
    std::promise<void> listing;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The hook blocks only the first listing. A second call returns at once, since a second
    // set_value on the same promise would throw.
    AssetPaths::TreeListingStarts() = [&, armed = true](const Path&) mutable {
        if (!std::exchange(armed, false))
            return;
        listing.set_value();
        released.wait();
    };
    std::thread textures([] { EXPECT_EQ(AssetPaths::FindTexture("rock.dds").filename(), "rock.dds"); });
    // Waits until the texture thread is inside the hook, so the next lookup surely starts while a
    // listing is under way.
    listing.get_future().wait();
    // While one thread lists the trees, another finds its file.
    auto other = std::async(std::launch::async, [] { return AssetPaths::FindX("body.x"); });
    // The limit turns a lookup that is stuck behind the listing into a failed check instead of a
    // hanging test.
    const bool answered = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Released before any check on the result, because the join below, and the future of
    // std::async too, wait for their threads to end.
    release.set_value();
    textures.join();
    // The hook refers to locals of this test, so it has to be cleared before they go out of scope.
    AssetPaths::TreeListingStarts() = nullptr;
    EXPECT_TRUE(answered);
    EXPECT_EQ(other.get().filename(), "body.x");
}

TEST_F(AssetPathsTest, ANameFromAFileNeverLeavesTheDataTree)
{
    // This file really exists, so a name that got out of the tree would find it and the result
    // would differ from the inside one.
    const Path secret = _folder.Write("secret/passwd", "s");
    const Path inside = InRoot("Data/skin/passwd");
    for (const std::string& name : {secret.string(), std::string("../../secret/passwd"), std::string("..\\passwd"),
                                    std::string("C:\\secret\\passwd")})
        EXPECT_EQ(AssetPaths::FindX(name), inside) << name;
    // A plain path operator/ drops its left side when the right side is absolute; Join keeps the
    // base and takes the last part.
    EXPECT_EQ(AssetPaths::Join(AssetPaths::Skin(), "/etc/passwd"), AssetPaths::Skin() / "passwd");
    EXPECT_EQ(AssetPaths::Join(AssetPaths::Skin(), "a\\b.x"), AssetPaths::Skin() / "a" / "b.x");
}

TEST_F(AssetPathsTest, MeshAndAnimationNames)
{
    const Path body = InRoot("Data/skin/body.x");
    InRoot("Data/skin/arm.mxf");
    EXPECT_EQ(AssetPaths::FindX("BODY.MXF"), body);
    // The swap goes one way: a .mxf name finds the .x file, but a .x name does not find arm.mxf.
    EXPECT_EQ(AssetPaths::FindX("arm.x"), Path());
    const Path run = InRoot("Data/animation/Run01.bin");
    EXPECT_EQ(AssetPaths::FindAnimationBin("run01.x"), run);
}

TEST_F(AssetPathsTest, TexturesFallBackThroughTheirSteps)
{
    const Path item = InRoot("Textures/Item/icon.dds");
    const Path nested = InRoot("Textures/Char/Deep/Hair01.DDS");
    const Path png = InRoot("Textures/Map/Far/flag.png");
    const Path tga = InRoot("Textures/Map/grass.tga");
    EXPECT_EQ(AssetPaths::FindTexture("x\\icon.dds"), item);
    // Three things differ from the file on disk: the extension, the case and the folder Deep
    // between Char and the file.
    EXPECT_EQ(AssetPaths::FindTexture("Char/hair01.tga"), nested);
    EXPECT_EQ(AssetPaths::FindTexture("flag.dds"), png);
    EXPECT_EQ(AssetPaths::FindTexture("grass.tga"), tga);
    EXPECT_EQ(AssetPaths::FindTexture("nothing.dds"), Path());
    // Nothing is left of this name without its extension, so it must not match some arbitrary
    // texture.
    EXPECT_EQ(AssetPaths::FindTexture(".dds"), Path());

    const Path overlay = InOverlay("Textures/Elsewhere/hair01.dds");
    // The overlay file wins although it lies in a different subfolder than the one the name gives.
    EXPECT_EQ(AssetPaths::FindTexture("Char/hair01.tga"), overlay);
}

TEST_F(AssetPathsTest, ARepeatedLookupTouchesNoDiskUntilReset)
{
    const Path first = InRoot("Data/skinobject/Kept.chf");
    EXPECT_EQ(AssetPaths::FindChf("kept.chf"), first);
    EXPECT_EQ(AssetPaths::FindChf("Later.chf"), Path());
    std::filesystem::remove(first);
    const Path later = InRoot("Data/skinobject/later.CHF");
    EXPECT_EQ(AssetPaths::FindChf("kept.chf"), first);
    EXPECT_EQ(AssetPaths::FindChf("Later.chf"), Path());

    // An install or a merge drops what was kept, the empty index of a folder included.
    AssetPaths::Reset();
    EXPECT_EQ(AssetPaths::FindChf("kept.chf"), Path());
    EXPECT_EQ(AssetPaths::FindChf("Later.chf"), later);
}

TEST_F(AssetPathsTest, TheGenerationRisesOnlyWhenTheKeptAnswersGo)
{
    // The counter is static and may have risen in earlier tests, so the checks compare with a
    // start value instead of a fixed number.
    const uint64_t start = AssetPaths::Generation();
    EXPECT_EQ(AssetPaths::FindChf("none.chf"), Path());
    EXPECT_EQ(AssetPaths::Generation(), start);
    AssetPaths::Reset();
    const uint64_t afterReset = AssetPaths::Generation();
    EXPECT_GT(afterReset, start);
    AssetPaths::SetDataRoot(Base() / "elsewhere");
    EXPECT_GT(AssetPaths::Generation(), afterReset);
}

TEST_F(AssetPathsTest, TheRootFallsBackToTheInstalledAndTheShippedCopy)
{
    const testbed::FreshDevice device;
    AssetPaths::SetDataRoot(Base() / "missing");
    EXPECT_EQ(AssetPaths::Root(), Path());
    // Without a root the folders are empty too, not relative paths such as Data/skin that would
    // depend on the working directory.
    EXPECT_EQ(AssetPaths::Skin(), Path());
    EXPECT_EQ(AssetPaths::FindX("a.x"), Path());

    std::filesystem::create_directories(Base() / "app" / "assets" / "VEVOZI" / "Textures");
    AssetPaths::Reset();
    EXPECT_EQ(AssetPaths::Root(), Base() / "app" / "assets" / "VEVOZI");

    // The shipped copy from the previous step still exists, so this shows that the installed one
    // goes first.
    std::filesystem::create_directories(Folders::Persistent() / "VEVOZI" / "Data");
    AssetPaths::Reset();
    EXPECT_EQ(AssetPaths::Root(), Folders::Persistent() / "VEVOZI");
}

} // namespace
} // namespace qel
