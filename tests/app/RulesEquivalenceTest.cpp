// The rules core and the scene play the same game: seeded random games run through the script runner
// and on the core alone end every move with the same board, production line and points.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ScriptRunner.h"
#include "content/RulesSettings.h"
#include "platform/EditorValues.h"
#include "platform/TextAssets.h"
#include "production/BuildingGenerator.h"
#include "rules/Game.h"
#include "soak/SoakHost.h"
#include "support/BinaryRun.h"

namespace hr {
namespace {

using test_support::StateSection;

std::string PointsLine(const std::string& dump) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("points ", 0) == 0) return line;
    return {};
}

class RulesEquivalence : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(EditorValues::Instance().AddOverride("TutorialManager.noTutorials=true", error)) << error;
        // The shipped presets hold no bomb line, so bombs come only as rewards: a low threshold lets
        // these games earn and use some.
        ASSERT_TRUE(EditorValues::Instance().AddOverride("SolverServer.smartBombMode=Both", error)) << error;
        ASSERT_TRUE(EditorValues::Instance().AddOverride("SolverServer.smartBombAtPoints=150", error))
            << error;
    }
    void TearDown() override { EditorValues::Instance().ClearOverrides(); }

    // Runs script lines in the scene and returns its state block.
    static std::string Run(soak::SoakHost& host, const std::string& lines) {
        ScriptRunner runner;
        std::string error;
        EXPECT_TRUE(runner.Parse(lines, error)) << error;
        std::ostringstream out;
        EXPECT_EQ(runner.Run(host, out), ScriptRunner::Done) << lines;
        return ScriptRunner::StateBlock();
    }

    static void ExpectSame(const std::string& dump, const rules::Game& game, const std::string& where) {
        EXPECT_EQ(StateSection(dump, "board"), game.BoardLines()) << where;
        // The state block reads the scene's own core; the buildings the player sees must agree.
        EXPECT_EQ(BuildingGenerator::SceneBoardLines(), game.BoardLines()) << where;
        EXPECT_EQ(StateSection(dump, "production"), game.ProductionLines()) << where;
        EXPECT_EQ(PointsLine(dump), "points " + std::to_string(game.GetBoard().CurrentPoints()) + " " +
                                        std::to_string(game.GetBoard().IntervalPoints()))
            << where;
    }
};

TEST_F(RulesEquivalence, SeededRandomGamesMatchTheSceneAfterEveryMove) {
    int bombs = 0;
    for (std::uint64_t seed : {11u, 2026u, 40961u}) {
        const std::string store = testing::TempDir() + "rules_equivalence_" + std::to_string(seed) + ".db";
        std::filesystem::remove(store);
        Random::Seed(seed);
        soak::SoakHost host(store, 0.1);
        std::string dump = Run(host, "settle\nbutton start\nsettle\n");

        // The core draws from a stream of its own with the same seed, after the scene's audio choice.
        rules::RandomSource random(seed);
        random.Range(0, kAudioSetCount - 1);
        rules::Game game(random);
        game.Configure(SceneRulesSettings());
        const PresetSource source = ScenePresetSource();
        game.NewGame(rules::ReadPresetDocument(TextAssets::Read(source.files.at(source.index)).value_or("")));
        ExpectSame(dump, game, "seed " + std::to_string(seed) + " at the start");

        rules::RandomSource bot(seed * 7919u);
        for (int move = 0; move < 80 && !game.IsGameOver() && !HasFailure(); ++move) {
            int field = -1;
            if (game.FrontIsBomb()) field = game.GetBoard().TallestField();
            if (field < 0) {
                int empties[rules::kFields], n = 0;
                for (int f = 0; f < rules::kFields; ++f)
                    if (!game.GetBoard().HasBuilding(f)) empties[n++] = f;
                ASSERT_GT(n, 0);
                field = empties[bot.Range(0, n - 1)];
            }
            bombs += game.FrontIsBomb() ? 1 : 0;
            const rules::MoveResult& result = game.FrontIsBomb() ? game.UseBomb(field) : game.Place(field);
            ASSERT_TRUE(result.valid);
            dump = Run(host, "place " + std::to_string(field / 5 + 1) + " " + std::to_string(field % 5 + 1) +
                                 "\nsettle\n");
            ExpectSame(dump, game, "seed " + std::to_string(seed) + " move " + std::to_string(move + 1));
        }
        // Whole games: up to the full board, so every kind of round had its chance.
        EXPECT_TRUE(game.IsGameOver()) << "seed " << seed;
        EXPECT_GT(game.GetBoard().CurrentPoints(), 0) << "seed " << seed;
    }
    EXPECT_GT(bombs, 0) << "no bomb was used in any game";
}

}  // namespace
}  // namespace hr
