// Animations built from real model files: frames in file order on the battle sprite,
// key-frame scripts once each on the frame that shows (sounds, hit-sequence marks, hit
// tests), passes of repeating clips, dead roles, the per-model data cache and the cache
// of retained animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/legacy/LegacyBattleSprite.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleKeyFrameOwner.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "tests/legacy/battle2/BattleFloorFixture.hpp"

namespace {

// A skill that notes the marks the scripts left at each hit it is asked to apply.
class RecordingSkill : public KzBattleKeyFrameOwner {
public:
    RecordingSkill(FakeRole& owner, KzBattleCollisionMng* collision) : owner_(owner), collision_(collision) {}
    // Host and owner are the same role here, so whatever a script asks of either one reaches the
    // attacker.
    const KzBattleBodyRef& get_host() const override { return owner_; }
    KzBattleRoleRef& get_owner() const override { return owner_; }
    double get_attack_z_range() const override { return 30; }
    // Copies the marks at the moment of the call, because later key frames overwrite them. The
    // target is ignored, and the frame is -1 when no animation has been set.
    bool attack(const std::shared_ptr<KzBattleRoleRef>&) override {
        hits.push_back({playing ? playing->getCurrentFrame() : -1, key_frame_index_, repeat_count_,
                        first_shot_, last_frame_, last_shot_});
        return true;
    }
    KzBattleCollisionMng* get_collision_manager() const override { return collision_; }

    // The field order matters: the expected lists are written as brace-initialised rows, and the
    // defaulted comparison lets whole vectors be checked at once.
    struct Hit {
        int frame, key_frame_index, repeat_count;
        bool first_shot, last_frame, last_shot;
        bool operator==(const Hit&) const = default;
    };
    std::vector<Hit> hits;
    // The clip itself, even when a Repeat around it is what the player runs, so the frame number
    // can still be read.
    KzBattleAnimationPtr playing;

private:
    // A plain reference: the role must outlive the skill. The fixture ensures this by declaring
    // the roles before the skill.
    FakeRole& owner_;
    KzBattleCollisionMng* collision_;
};

// Counts the logged calls that start with "playEffect" and mention the file; the rfind at position
// 0 is a prefix test.
size_t effect_plays(const std::string& audio) {
    const auto& calls = engine::AudioEngine::instance().calls();
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& line) {
        return line.rfind("playEffect", 0) == 0 && line.find(audio) != std::string::npos;
    });
}

// Sets up one attacker whose skill records hits, one victim in reach and a player whose actions
// step in battle time. Tests advance it with floor.frame(), so timing depends on the number of
// frames and not on the clock.
class KzBattleAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The retained animations and the model data live in static caches, so leftovers of
        // another test would change the counts and the lists checked here.
        KzBattleAnimationMng::free_all();
        KzBattleAnimationMng::purge();
        engine::AudioEngine::instance().setForceSilent(true);
        KzAudioMng::init_module();
        // Cleared after the audio module is initialised, so that the log holds only calls made by
        // the test itself.
        engine::AudioEngine::instance().clearCalls();
        attacker = floor.add_role(1, 1);
        victim = floor.add_role(2, -1);
        // Puts the victim where the hit tests of the clips used here find it; without a target the
        // skill would record no hits.
        victim->x = 50;
        victim->body = {0, 50};
        skill = std::make_shared<RecordingSkill>(*attacker, &floor.collision);
        player = std::make_shared<KzBattlePlayer>();
        player->set_scheduler(floor.scheduler);
        player->set_action_manager(floor.actions);
        floor.driver.scene()->addChild(player->core_);  // actions step on running nodes only
    }
    void TearDown() override {
        KzBattleAnimationMng::free_all();
        KzBattleAnimationMng::purge();
    }
    // Plays `action` (an animation of the set, or a repeat of one) for the skill.
    void play(const KzBattleAnimationPtr& animation, std::shared_ptr<engine::Action> action = nullptr) {
        // The owner has to be set before playing: key frames of an animation without one do
        // nothing, as a later test shows.
        animation->set_owner(skill);
        skill->playing = animation;
        player->play(action ? action : animation);
    }

    engine::LogCapture quiet;  // the test sheets are not loaded: every frame logs its missing picture
    // Declared ahead of the roles, skill and player, so it is destroyed after them; the skill
    // keeps a bare pointer to its collision manager.
    BattleFloor floor;
    std::shared_ptr<FakeRole> attacker, victim;
    std::shared_ptr<RecordingSkill> skill;
    std::shared_ptr<KzBattlePlayer> player;
};

TEST_F(KzBattleAnimationTest, ClipPlaysItsFramesInOrderAndEachKeyFrameScriptOnce) {
    KzBattleAnimationCollector collector;
    KzBattleAnimationSet set = KzBattleAnimationMng::get(1, &collector, {KzBattleSymbol::MAGIC1});
    KzBattleAnimationPtr magic = set.get(KzBattleSymbol::MAGIC1);
    ASSERT_TRUE(magic);
    // The collector receives each animation the call built, here the single one that the set also
    // holds.
    EXPECT_EQ(collector, KzBattleAnimationCollector{magic});
    const KzActionClip& clip = *KzActionModelMng::get(1)->clip(KzBattleSymbol::MAGIC1);
    ASSERT_EQ(magic->getFrames().size(), 5u);
    EXPECT_EQ(magic->get_symbol(), 310);
    // Five frames at 8 per second last 0.625 s.
    EXPECT_DOUBLE_EQ(magic->get_duration(), 5.0 / 8);
    EXPECT_DOUBLE_EQ(magic->getFrameRate(), 8);
    ASSERT_NE(magic->get_config(), nullptr);
    // An address comparison: the animation refers to the configuration inside the cached model and
    // does not hold a copy.
    EXPECT_EQ(magic->get_config(), &*clip.config);
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        EXPECT_EQ(magic->getFrames()[i]->getFrameName(), clip.frames[i].name);
        // Only frames with a script get a callback; a callback on a plain frame would be as wrong
        // as a missing one.
        EXPECT_EQ(bool(magic->getFrames()[i]->getCallback()), clip.frames[i].has_script()) << i;
    }

    play(magic);
    auto* sprite = static_cast<legacy::LegacyBattleSprite*>(player->core_.get());
    std::vector<int> shown;
    // 40 battle frames of 0.02 s make 0.8 s, enough for the whole 0.625 s clip.
    for (int i = 0; i < 40; ++i) {
        floor.frame();
        const int current = magic->getCurrentFrame();
        // A clip frame lasts several battle frames, so only changes are noted. A frame that was
        // skipped or shown out of order would appear in the list.
        if (current >= 0 && (shown.empty() || shown.back() != current)) {
            shown.push_back(current);
            EXPECT_DOUBLE_EQ(sprite->getPicture()->getPositionX(), clip.frames[size_t(current)].x);
            EXPECT_DOUBLE_EQ(sprite->getPicture()->getPositionY(), clip.frames[size_t(current)].y);
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4}));
    // Key frames sit on frames 2, 3 and 4; the last one ends the pass (natural end).
    using Hit = RecordingSkill::Hit;
    // The pass count stays 0 for the first two hits and is already 1 when the third is applied, so
    // it is raised before the hit test. The key frame index counts from 1, and the last-frame and
    // last-shot marks come only with the third.
    EXPECT_EQ(skill->hits, (std::vector<Hit>{{2, 1, 0, false, false, false},
                                             {3, 2, 0, false, false, false},
                                             {4, 3, 1, false, true, true}}));
    EXPECT_EQ(effect_plays(*clip.frames[2].audio), 1u);
    // The skill also remembers the file it played, which is separate from the engine's call log
    // checked above.
    EXPECT_EQ(skill->sounds_, std::set<std::string>{*clip.frames[2].audio});
}

TEST_F(KzBattleAnimationTest, RepeatedPassesCountTowardsTheEndCount) {
    // 341: three key frames, the last ending a pass; end condition 3 with endCount 2.
    KzBattleAnimationSet set = KzBattleAnimationMng::get(1, nullptr, {KzBattleSymbol::MAGIC41});
    KzBattleAnimationPtr part = set.get(KzBattleSymbol::MAGIC41);
    ASSERT_TRUE(part);
    ASSERT_EQ(part->get_config()->endCondition, 3);
    ASSERT_EQ(part->get_config()->endCount, 2);
    // The repeat wraps the same animation object, so its owner and the skill's counters carry over
    // from pass to pass.
    play(part, engine::Repeat::create(part, 3));
    // 68 frames, or 1.36 s, leave room for all three passes.
    floor.frames(3 * 3 * 7 + 5);
    // Three key frames in each of three passes give nine hits. Hits 0 to 2 belong to the first
    // pass, 3 to 5 to the second and 6 to 8 to the third.
    ASSERT_EQ(skill->hits.size(), 9u);
    std::vector<int> last_shots, first_shots;
    for (size_t i = 0; i < skill->hits.size(); ++i) {
        // The key frame index starts again at 1 with each pass: hit 3 has index 1, and hit 5 has
        // index 3.
        EXPECT_EQ(skill->hits[i].key_frame_index, int(i % 3) + 1);
        if (skill->hits[i].last_shot) last_shots.push_back(int(i));
        if (skill->hits[i].first_shot) first_shots.push_back(int(i));
    }
    EXPECT_EQ(last_shots, std::vector<int>{5});  // the second pass's last key frame only
    // The first-shot mark needs the pass count at exactly 1: the second pass's first key frame.
    EXPECT_EQ(first_shots, std::vector<int>{3});
    // The count goes on past endCount: the third pass still raises it to 3, although the last shot
    // was marked in the second.
    EXPECT_EQ(skill->repeat_count_, 3);
}

TEST_F(KzBattleAnimationTest, PlayOnceSoundsPlayOncePerLaunchOthersAtEveryPass) {
    // 210: a sound on its first key frame; a copy marked audioOnce plays it once.
    KzActionModelPtr model = KzActionModelMng::get(1);
    const KzActionClip& clip = *model->clip(KzBattleSymbol::ATTACK1);
    const std::string audio = *clip.frames[1].audio;
    // Works on a copy, because the clip belongs to the cached model and setting the flag there
    // would affect other users of model 1.
    KzActionClip once_clip = clip;
    once_clip.frames[1].audioOnce = true;
    auto holder = std::make_shared<KzActionModel>(*model);
    struct Case {
        const char* name;
        KzBattleAnimationPtr animation;
        size_t plays;
    };
    const Case cases[] = {
        {"every pass", KzBattleAnimation::create(model, clip), 3},
        {"audioOnce", KzBattleAnimation::create(holder, once_clip), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same skill and the same sound file. Without this reset the three
        // plays of the first case would be counted in the second.
        engine::AudioEngine::instance().clearCalls();
        skill->sounds_.clear();
        play(c.animation, engine::Repeat::create(c.animation, 3));
        // 65 frames, or 1.3 s, cover the three passes.
        floor.frames(3 * 4 * 5 + 5);
        EXPECT_EQ(effect_plays(audio), c.plays);
        player->stop();
    }
}

TEST_F(KzBattleAnimationTest, DeadRoleGetsNoSoundNoCountNoHitButPlainSoundsStillPlay) {
    KzBattleAnimationSet set =
        KzBattleAnimationMng::get(1, nullptr, {KzBattleSymbol::ATTACK1, KzBattleSymbol::JUMP});
    // Set before playing, so every key frame of the attack already finds the role dead.
    attacker->dead = true;
    play(set.get(KzBattleSymbol::ATTACK1));
    floor.frames(30);
    EXPECT_TRUE(skill->hits.empty());
    // The counters stay at 0 too: for a dead role the script stops before it counts, not just
    // before it hits.
    EXPECT_EQ(skill->key_frame_index_, 0);
    EXPECT_EQ(skill->repeat_count_, 0);
    EXPECT_TRUE(skill->sounds_.empty());
    // The whole log must be empty, not merely free of one file.
    EXPECT_EQ(engine::AudioEngine::instance().calls().size(), 0u);
    // The jump's sound is not a key frame: it plays whatever the role's state.
    play(set.get(KzBattleSymbol::JUMP));
    floor.frames(10);
    // The role is still dead at this point, and the jump sound is logged exactly once.
    EXPECT_EQ(effect_plays("audios/skill/tiao-yue.mp3"), 1u);
}

TEST_F(KzBattleAnimationTest, KeyFramesOfAnUnownedAnimationDoNothing) {
    KzBattleAnimationSet set = KzBattleAnimationMng::get(1, nullptr, {KzBattleSymbol::ATTACK1});
    // Goes to the player directly and not through play(), which would set the skill as the owner.
    player->play(set.get(KzBattleSymbol::ATTACK1));
    floor.frames(30);
    EXPECT_TRUE(skill->hits.empty());
    EXPECT_EQ(engine::AudioEngine::instance().calls().size(), 0u);
}

TEST_F(KzBattleAnimationTest, SetWithoutSymbolsFollowsThePropertiesAndCarriesThem) {
    KzBattleAnimationCollector collector;
    KzBattleAnimationSet set = KzBattleAnimationMng::get(1, &collector);
    const KzActionProperties& properties = KzActionModelMng::get(1)->properties();
    // With no symbols given, the model's own symbols list decides what is built. The equal sizes
    // and the loop below together show that each listed symbol got an animation.
    ASSERT_EQ(set.animates.size(), properties.symbols.size());
    for (int symbol : properties.symbols) EXPECT_TRUE(set.get(symbol)) << symbol;
    EXPECT_FALSE(set.get(KzBattleSymbol::EFFECT));  // a clip the symbols list does not name
    EXPECT_EQ(collector.size(), set.animates.size());
    EXPECT_EQ(set.bodyPoints, properties.bodyPoints);
    // Besides the animations, the set carries the model's movement and display values, so a role
    // can be set up from the set alone.
    EXPECT_EQ(set.walkVel, 350);
    EXPECT_EQ(set.gravity, 3000);
    EXPECT_DOUBLE_EQ(set.headerOffset.y, 199.95);
    EXPECT_EQ(set.portrait, std::optional<std::string>("icon_portrait_L1"));

    // Symbols without a clip get nothing; asked twice, built once.
    KzBattleAnimationSet some = KzBattleAnimationMng::get(1, nullptr, {104, 100, 999, 100});
    EXPECT_EQ(some.animates.size(), 1u);
    EXPECT_TRUE(some.get(100));
}

TEST_F(KzBattleAnimationTest, MissingModelTracesAndAnswersAnEmptySet) {
    // A capture of its own, so that the trace can be looked up among the lines logged during this
    // test.
    engine::LogCapture log;
    KzBattleAnimationCollector collector;
    KzBattleAnimationSet set = KzBattleAnimationMng::get(424242, &collector, {100});
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(collector.empty());
    EXPECT_TRUE(set.symbols.empty());
    // The line is matched as a whole, including the doubled name in front, so any rewording of the
    // message breaks this check.
    EXPECT_NE(
        std::find(log.lines().begin(), log.lines().end(),
                  "[KzBattleAnimationMng] [KzBattleAnimationMng] No animates creator for role(kind=424242)."),
        log.lines().end());
    // A failed preload reports false, and neither request may leave anything in the cache of
    // retained animations.
    EXPECT_FALSE(KzBattleAnimationMng::preload(424242));
    EXPECT_TRUE(KzBattleAnimationMng::get_all_animates().empty());
}

TEST_F(KzBattleAnimationTest, ModelDataLoadsOncePerKindUntilPurge) {
    // A patched model file in front of the search paths, rewritten between the requests.
    const std::filesystem::path dir =
        std::filesystem::path(engine::FileUtils::instance().writablePath()) / "battle2-models";
    std::filesystem::create_directories(dir / "legacy/Data/actions");
    // The true flag puts the directory in front of the other search paths, so the patched file is
    // found there.
    engine::FileUtils::instance().addSearchPath(dir.string(), true);
    // Model 1 is still read from its usual place, since the patched directory only ever receives a
    // file for kind 990001.
    auto original =
        nlohmann::json::parse(*engine::FileUtils::instance().readText(KzActionModelMng::file_name(1)));
    // Writes model 1 with only the frame rate of clip 100 changed. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before the next request reads
    // it.
    auto write_with_rate = [&](int rate) {
        auto doc = original;
        doc["100"]["frameRate"] = rate;
        std::ofstream(dir / "legacy/Data/actions/action_990001.json") << doc.dump();
    };
    write_with_rate(5);
    KzBattleAnimationSet first = KzBattleAnimationMng::get(990001, nullptr, {100});
    write_with_rate(20);
    KzBattleAnimationSet second = KzBattleAnimationMng::get(990001, nullptr, {100});
    ASSERT_TRUE(first.get(100) && second.get(100));
    EXPECT_NE(first.get(100), second.get(100));  // independent animations of one load
    EXPECT_EQ(first.get(100)->getFrameRate(), 5);
    // The file already says 20, but the second request was served from the data loaded with rate
    // 5.
    EXPECT_EQ(second.get(100)->getFrameRate(), 5);
    KzBattleAnimationMng::purge();
    // After the purge the next request reads the file again and sees 20.
    EXPECT_EQ(KzBattleAnimationMng::get(990001, nullptr, {100}).get(100)->getFrameRate(), 20);
    write_with_rate(40);
    // Kind 990001 is cached with rate 20 at this point, yet the animation built next has 40:
    // preload reads the file again even when the data is already there.
    EXPECT_TRUE(KzBattleAnimationMng::preload(990001));
    EXPECT_EQ(KzBattleAnimationMng::get(990001, nullptr, {100}).get(100)->getFrameRate(), 40);

    // The search paths are global to the process and would otherwise send later tests to the
    // deleted directory.
    engine::FileUtils::instance().resetSearchPaths();
    std::filesystem::remove_all(dir);
}

TEST_F(KzBattleAnimationTest, RetainedAnimationsAreReleasedOnceWhateverTheOrder) {
    KzBattleAnimationSet a = KzBattleAnimationMng::get(1, nullptr, {100, 101});
    KzBattleAnimationSet b = KzBattleAnimationMng::get(1, nullptr, {102});
    // The cache lists animations in the order they were requested, across both sets.
    EXPECT_EQ(KzBattleAnimationMng::get_all_animates(),
              (std::vector<KzBattleAnimationPtr>{a.get(100), a.get(101), b.get(102)}));
    KzBattleAnimationMng::free(a);
    // Freeing the same set twice must leave the other set's animation alone.
    KzBattleAnimationMng::free(a);
    EXPECT_EQ(KzBattleAnimationMng::get_all_animates(), std::vector<KzBattleAnimationPtr>{b.get(102)});
    EXPECT_FALSE(KzBattleAnimationMng::is_retained(a.get(100).get()));
    KzBattleAnimationMng::free_all();
    // By now the cache is empty; freeing a list of sets it no longer holds has to be harmless.
    KzBattleAnimationMng::free({&a, &b});
    EXPECT_TRUE(KzBattleAnimationMng::get_all_animates().empty());
    // The sets keep their animations: freeing only ends the cache's hold.
    EXPECT_TRUE(b.get(102));
}

TEST_F(KzBattleAnimationTest, PlayerPlaysOneAnimationAtATime) {
    KzBattleAnimationSet set = KzBattleAnimationMng::get(1, nullptr, {100, 101});
    // Hidden first, so the next check proves that play() itself makes the player visible.
    player->set_visible(false);
    player->play(set.get(100));
    EXPECT_EQ(player->get_is_visible(), std::optional<bool>(true));
    player->play(set.get(101));
    EXPECT_EQ(player->current_playing_, set.get(101));
    // One running action means that the second play() stopped the first; otherwise two animations
    // would be changing the same sprite.
    EXPECT_EQ(floor.actions->getNumberOfRunningActionsInTarget(player->core_.get()), 1u);
    EXPECT_EQ(set.get(101)->getTag(), KzBattlePlayer::PLAYING_TAG);
    player->stop();
    EXPECT_EQ(player->current_playing_, nullptr);
    EXPECT_EQ(floor.actions->getNumberOfRunningActionsInTarget(player->core_.get()), 0u);
    // A plain stop() leaves the player visible, while stop(true) below hides it.
    EXPECT_EQ(player->get_is_visible(), std::optional<bool>(true));
    player->play(set.get(100));
    player->stop(true);
    EXPECT_EQ(player->get_is_visible(), std::optional<bool>(false));
    player->set_tag(12);
    EXPECT_EQ(player->get_tag(), 12);
    // The player's own tag is passed on to its node. The tag checked above is a different one, set
    // on the playing animation.
    EXPECT_EQ(player->core_->getTag(), 12);
}

}  // namespace

TEST(KzBattleAnimationMngModule, LoadingTheModuleGivesTheSessionItsRelease) {
    // Removes any release hook installed earlier, so the check after the reload can only pass if
    // loading the module installs one.
    KzUpcall<KzAnimationPurge>::install(nullptr);
    ModuleRegistry::instance().reload("legacy.Battle.KzBattleAnimationMng");
    ASSERT_TRUE(KzUpcall<KzAnimationPurge>::get());
    ASSERT_TRUE(KzActionModelMng::get(1));
    // A town figure's animations, retained by the cache.
    KzBattleAnimationSet figure = KzBattleAnimationMng::get(1, nullptr, {100, 101});
    ASSERT_EQ(KzBattleAnimationMng::get_all_animates().size(), 2u);

    // What the session runs at a scene change and at its end.
    KzUpcall<KzAnimationPurge>::get()->purge_battle_animations();
    // The hook must clear both caches: the loaded model data and the retained animations.
    EXPECT_FALSE(KzActionModelMng::is_cached(1));
    EXPECT_TRUE(KzBattleAnimationMng::get_all_animates().empty());

    // A figure built again in the next town gets fresh animations that play.
    KzBattleAnimationSet again = KzBattleAnimationMng::get(1, nullptr, {100, 101});
    ASSERT_TRUE(again.get(100));
    // The old set still holds its animations, so their addresses cannot be reused and the
    // comparison really tells new objects from old ones.
    EXPECT_NE(again.get(100), figure.get(100));
    EXPECT_GT(again.get(100)->getFrames().size(), 0u);
    EXPECT_EQ(KzBattleAnimationMng::get_all_animates().size(), 2u);
    // This test has no fixture to clean up after it, so it empties the static cache itself.
    KzBattleAnimationMng::free_all();
}
