// The castle's tips as the shipped pack gives them: one for every monster
// kind, for every item with an effect and for the rules, each with a title
// and a body the text table holds.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/StringTable.h"
#include "play/Tips.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class CastleTipsTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
        ASSERT_EQ(Texts.Load("Data\\Texts\\eng\\str_eng.txt"), 1);
        Tips::Load();
    }
    void TearDown() override {
        Texts.Clear();
        Tips::LoadText("");
        DataSources.Clear();
        wmtest::DataDirTest::TearDown();
    }
    static const TipRecord* Find(const char* group, const char* name) {
        for (int i = 0; i < TipsObject.EntryCount(); ++i) {
            const TipRecord& r = TipsObject.Entries[i];
            if (std::string(r.Group) == group && std::string(r.Name) == name) return &r;
        }
        return nullptr;
    }
};

TEST_F(CastleTipsTest, EveryTipHasATitleAndABodyFromTheTextTable) {
    ASSERT_GT(TipsObject.EntryCount(), 0);
    for (int i = 0; i < TipsObject.EntryCount(); ++i) {
        const TipRecord& r = TipsObject.Entries[i];
        SCOPED_TRACE(std::string(r.Group) + "." + r.Name);
        EXPECT_GT(r.Count, 0);
        EXPECT_GT(r.Time, 1.0f);
        int texts = 0;
        for (const TipParam& p : r.Params) {
            if (!p.Used) continue;
            ++texts;
            EXPECT_EQ(p.TextKey, 1) << p.ControlName;
            EXPECT_NE(Texts.Find(p.Value), -1) << "no text for " << p.Value;
        }
        EXPECT_EQ(texts, 2) << "a title and a body";
    }
}

TEST_F(CastleTipsTest, EveryMonsterKindEveryEffectItemAndTheRulesHaveTheirTip) {
    char name[32];
    for (int kind = 3; kind <= 11; ++kind) {
        std::snprintf(name, sizeof name, "Monsters_%03d", kind);
        EXPECT_NE(Find("Monsters", name), nullptr) << name;
    }
    // The prizes of pops, the specials a monster turns into, and every
    // item an award brings.
    for (int item : {1, 2, 3, 4, 5, 6, 7, 67, 46, 49, 50, 53, 66, 108})
        EXPECT_NE(Find("Items", (std::snprintf(name, sizeof name, "Item_%03d", item), name)), nullptr)
            << name;
    for (int item = 83; item <= 110; ++item)
        EXPECT_NE(Find("Items", (std::snprintf(name, sizeof name, "Item_%03d", item), name)), nullptr)
            << name;
    int rules = 0;
    for (int n = 1; n <= 31; ++n)
        rules += Find("Rules", (std::snprintf(name, sizeof name, "Rules_%03d", n), name)) != nullptr;
    EXPECT_GE(rules, 20);
}

}  // namespace
