/*
 * Feeds hand-built server messages to a live session and checks how the player-versus-player
 * events, the server speed events and the question items change state, speed and screen text.
 * Small helpers build the message, Feed delivers it, and the tests then read EventRegistry or
 * QItemEffect directly, or look for labels through Shows. Shows runs a frame before it looks, so
 * such a check also moves the countdowns on a little. Speed events and question items both act on
 * the move scale in CombatState, which is why tests record it first and compare differences.
 */
#include "session/social/EventRegistry.h"

#include "base/ByteReader.h"
#include "base/Time.h"
#include "data/AssetPaths.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/combat/CombatState.h"
#include "session/social/QItemEffect.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "tests/session/EventsRig.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace qel {
namespace {

using State = EventRegistry::EventState;

class EventRegistryTest : public testing_session::EventsRig {
protected:
    EventRegistry& Events() { return Context().Get<EventRegistry>(); }
    QItemEffect& QItems() { return Context().Get<QItemEffect>(); }
    // The body is a single float, so the message type alone says which event is meant and which
    // state it enters: 4749 opens School Wars registration, 5512 turns PBG off.
    void StateMsg(int32_t type, float seconds)
    {
        Feed(Msg(type, [&](ByteWriter& w) { w.F32(seconds); }));
    }
    void Reply(int32_t type, int32_t code)
    {
        Feed(Msg(type, [&](ByteWriter& w) { w.I32(code); }));
    }
    // The target's gaea id comes first, since the message can concern another player. p1 and p2
    // are whole percentages: 30 and 20 for type 2 raise the move scale by 0.3 and the attack scale
    // by 0.2.
    void QItem(uint32_t gaea, int32_t type, float seconds, uint16_t p1, uint16_t p2)
    {
        Feed(Msg(3554, [&](ByteWriter& w) { w.U32(gaea).I32(type).F32(seconds).U16(p1).U16(p2); }));
    }
    float MoveScale() { return Context().Get<CombatState>().Status.MoveScale; }
    float AttackScale() { return Context().Get<CombatState>().Status.AttackScale; }
};

TEST_F(EventRegistryTest, StatesDriveTheBannerLatestBattleFirst)
{
    StateMsg(4749, 90); // School Wars registration
    EXPECT_EQ(Events().SchoolWars()->State, State::Register);
    EXPECT_TRUE(Shows("School Wars: registration is open."));
    // The frames run by Shows have already taken a little off the 90 seconds, and the rest is cut
    // down, not rounded: 89.9 reads 1:29.
    EXPECT_TRUE(Shows("School Wars registration · 1:29"));
    StateMsg(4640, 125); // Tyranny battle
    StateMsg(5510, 65);  // PBG battle, later in the registry
    Frames(70);
    // The last digit is left out because the frames keep the clock moving; the text fits anything
    // from 1:00 to 1:09.
    EXPECT_TRUE(Shows("PBG · 1:0"));
    EXPECT_FALSE(Shows("School Wars registration"));
    StateMsg(5512, 0); // PBG off: Tyranny is the battle left
    Frames(70);
    EXPECT_TRUE(Shows("Tyranny · 2:0"));
    // The flag is set by hand while PBG is already off, to check that a repeated off message still
    // clears the registration.
    Events().Pbg()->Registered = true;
    StateMsg(5512, 0);
    EXPECT_FALSE(Events().Pbg()->Registered);

    StateMsg(4643, 0); // Base+4 without minutes: nothing
    Feed(Msg(4643, [](ByteWriter& w) { w.U16(15); }));
    EXPECT_TRUE(Shows("Tyranny starts in 15 minute(s)."));
    // The advance notice prints its line but must not disturb the battle already running.
    EXPECT_EQ(Events().Tyranny()->State, State::Battle);
    // A negative duration must read as no time left, not as a negative countdown.
    StateMsg(4639, -30);
    EXPECT_EQ(Events().Tyranny()->SecondsLeft(), 0);
}

// The same code means different things per event: 12 is team B for Capture the Flag but has no
// text for War of Emperium, which prints the bare number. The row order matters too, as code 15
// must clear the registration that code 12 has just set.
TEST_F(EventRegistryTest, RepliesReadTheirEventsTable)
{
    struct Case {
        int32_t Type;
        int32_t Code;
        std::string_view Line;
        bool Registered;
    };
    for (const Case& c :
         {Case{4798, 12, "Capture the Flag: registered (team B).", true},
          Case{4798, 15, "Capture the Flag: registration cancelled.", false},
          Case{5019, 10, "Club Death Match: registered.", true}, Case{5518, 7, "PBG: queued.", true},
          Case{6212, -1, "War of Emperium: code -1.", false}, Case{6212, 12, "War of Emperium: code 12.", false}}) {
        Reply(c.Type, c.Code);
        EXPECT_TRUE(Shows(c.Line)) << c.Line;
        // The result is dereferenced at once, so a Type added to the table must be the RegisterFb
        // of an event in the registry.
        const auto& e = *std::ranges::find(Events().Events(), c.Type, &EventRegistry::PvpEvent::RegisterFb);
        EXPECT_EQ(e.Registered, c.Registered) << c.Line;
    }
    Feed(Msg(4774, [](ByteWriter& w) { w.U16(2); }));
    EXPECT_TRUE(Shows("School Wars winner: Phoenix!"));
    Feed(Msg(4820, [](ByteWriter& w) { w.U16(1); }));
    EXPECT_TRUE(Shows("Capture the Flag winner: Team B!"));
    // With no winner index in the body, the line names nobody.
    Feed(Msg(4820));
    EXPECT_TRUE(Shows("Capture the Flag winner: nobody!"));
}

// Checks the byte layout of the requests. The level is a 16-bit value at 12, followed by a 32-bit
// register flag at 14, or at 18 for events with HasContri, where four more bytes come first. War
// of Emperium ends right after the flag: 14 + 4 = 18 bytes.
TEST_F(EventRegistryTest, RegistrationRequestsCarryTheirFields)
{
    State().Level = 52;
    for (const auto& [name, size] :
         std::initializer_list<std::pair<std::string_view, size_t>>{{"Tyranny", 146},
                                                                    {"School Wars", 150},
                                                                    {"Capture the Flag", 152},
                                                                    {"War of Emperium", 18},
                                                                    {"Club Death Match", 146},
                                                                    {"PBG", 150}}) {
        EventRegistry::PvpEvent& e = *Events().Find(name);
        const Bytes request = Events().RegistrationRequest(e, 1);
        // An ASSERT, because the reads below use fixed offsets and need the full length.
        ASSERT_EQ(request.size(), size) << name;
        const ByteReader r(request);
        EXPECT_EQ(r.I16At(12), 52);
        EXPECT_EQ(r.I32At(e.HasContri ? 18 : 14), 1) << name;
        // The same call turns into a cancellation once the event is marked registered: the flag
        // becomes 0 although the second argument is still 1.
        e.Registered = true;
        const Bytes cancel = Events().RegistrationRequest(e, 1);
        EXPECT_EQ(ByteReader(cancel).I32At(e.HasContri ? 18 : 14), 0) << name;
    }
    const Bytes ctf = Events().RegistrationRequest(*Events().Ctf(), 1);
    // Capture the Flag puts the chosen team in two bytes after the flag (18 + 4 = 22), which moves
    // the hash to 24.
    EXPECT_EQ(ByteReader(ctf).I16At(22), 1);
    const std::string& hash = EventRegistry::DeviceHash();
    EXPECT_EQ(hash.size(), 94u);
    // A second call must give the same text, so the hash can't be made afresh per request.
    EXPECT_EQ(hash, EventRegistry::DeviceHash());
    EXPECT_EQ(std::string(ctf.begin() + 24, ctf.begin() + 24 + 94), hash);
    EXPECT_EQ(ctf.back(), 0);
}

TEST_F(EventRegistryTest, ServerSpeedEventsSpeedTheAvatarUntilTheyEnd)
{
    const float normal = MoveScale();
    Feed(Msg(3556, [](ByteWriter& w) { w.Zeros(4).I32(1).U16(25); }));
    EXPECT_TRUE(Shows("Event: +25% movement speed!"));
    EXPECT_EQ(Events().GmSpeedPct(), 25);
    // The percentage is added to the scale as a fraction, 25 / 100 = 0.25; it does not multiply
    // it.
    EXPECT_NEAR(MoveScale(), normal + 0.25f, 1e-4);
    Feed(Msg(3557, [](ByteWriter& w) { w.Zeros(4).I32(1).U16(25); }));
    EXPECT_TRUE(Shows("The movement speed event has ended."));
    EXPECT_EQ(Events().GmSpeedPct(), 0);
    EXPECT_NEAR(MoveScale(), normal, 1e-4);
    // The body has 4 + 1 + 2 = 7 bytes where the messages above have 4 + 4 + 2 = 10.
    Feed(Msg(3556, [](ByteWriter& w) { w.Zeros(4).U8(4).Zeros(2); })); // 15 bytes: too short
    EXPECT_FALSE(Shows("attack power"));
}

TEST_F(EventRegistryTest, LastingQuestionItemSpeedsUpAndEndsOnTime)
{
    const float move = MoveScale(), attack = AttackScale();
    QItem(MyGaea + 1, 2, 10, 30, 20); // someone else's
    EXPECT_FALSE(QItems().Active());
    QItem(MyGaea, 2, 10, 30, 20);
    EXPECT_TRUE(Shows("Crazy Time active!"));
    EXPECT_NEAR(MoveScale(), move + 0.3f, 1e-4);
    EXPECT_NEAR(AttackScale(), attack + 0.2f, 1e-4);
    // An instant item arrives while a lasting one runs: it prints its line, but type 2 must stay
    // the active one.
    QItem(MyGaea, 12, 5, 0, 0);
    EXPECT_TRUE(Shows("Heal!"));
    EXPECT_EQ(QItems().Type(), 2);
    Frames(1, 0.6f);
    EXPECT_TRUE(Shows("Crazy Time · 0:0"));
    // 40 steps of 0.3 s make 12 s, past the item's 10 s, so the bonus must be gone and the scale
    // back at its starting value.
    Frames(40, 0.3f);
    EXPECT_FALSE(QItems().Active());
    EXPECT_NEAR(MoveScale(), move, 1e-4);
    EXPECT_FALSE(Shows("Crazy Time ·"));

    QItem(MyGaea, 40, 0.1f, 0, 0);
    EXPECT_TRUE(Shows("Power Up active!"));
    EXPECT_TRUE(QItems().Active());
    // A new lasting item takes over from the running one. The extra 0.4 s leaves room for the
    // frames run before the label is read, so it still shows 1:15.
    QItem(MyGaea, 1, 75.4f, 50, 0);
    QItems().RefreshQItemBanner();
    Frames(1);
    EXPECT_TRUE(Shows("Speed Up · 1:15"));
    // The end message stops the effect at once, with over a minute left to run.
    Feed(Msg(3555, [](ByteWriter& w) { w.U32(MyGaea); }));
    EXPECT_FALSE(QItems().Active());
}

// The item has 30 s left and no frame runs after the mount message, so the effect and its move
// bonus must end in the message handler itself.
TEST_F(EventRegistryTest, MountingEndsTheQuestionItemEffect)
{
    QItem(MyGaea, 9, 30, 40, 0);
    ASSERT_TRUE(QItems().Active());
    Feed(Msg(NetConstants::GctrlActiveVehicleBrd, [](ByteWriter& w) { w.U32(MyGaea).U8(1); }));
    EXPECT_FALSE(QItems().Active());
    EXPECT_EQ(QItems().QItemMoveBonus(), 0);
}

TEST_F(EventRegistryTest, APickUpPlaysItsWordAndALastingOneKeepsItFaintUntilItEnds)
{
    Files::Write(data.Path() / "Textures" / "Gui" / "question_text.dds",
                 testbed::WriteDdsRgba(testbed::CoordinatePicture(512, 512)));
    // Comes after the write, so that the texture is looked up with the file already in place.
    AssetPaths::Reset();
    const QuestionTexts& words = hud.QuestionWords();
    QItem(MyGaea + 1, 2, 10, 30, 20);
    Frames(1);
    EXPECT_FALSE(words.Playing()) << "someone else's pick-up";

    QItem(MyGaea, 2, 10, 30, 20);
    Frames(1);
    EXPECT_TRUE(words.Playing());
    EXPECT_EQ(words.KeepType(), 2);
    Frames(24);
    // The picture is saved just when the variable names a folder; the checks don't depend on it.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "hud-question-word.png");
    // By now 1 + 24 + 56 = 81 frames have passed: the word has finished playing, while the item's
    // type is still kept.
    Frames(56);
    EXPECT_FALSE(words.Playing());
    QItem(MyGaea, 12, 5, 0, 0);
    Frames(1);
    EXPECT_TRUE(words.Playing()) << "an instant one plays too";
    EXPECT_EQ(words.KeepType(), 2) << "and leaves the lasting word";
    // Ending the effect also drops the kept word, and KeepType returns to 0.
    Feed(Msg(3555, [](ByteWriter& w) { w.U32(MyGaea); }));
    Frames(1);
    EXPECT_EQ(words.KeepType(), 0);
}

} // namespace
} // namespace qel
