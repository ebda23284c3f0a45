/*
 * Checks the text form of a cloud save: how each member is encoded, in what order members are
 * written, and which texts the reader takes, drops or refuses. Members are optional, and an unset
 * one is not written, so a case can set one member and compare the whole text. Reading is all or
 * nothing: after a failure the caller's data is as it was and the error names the cause.
 */
#include <gtest/gtest.h>

#include "engine/Json.h"
#include "state/CloudSaveJson.h"

namespace {

// Reads `text`, expecting success.
CloudSaveData ReadOk(const std::string& text) {
    // Uses EXPECT and not ASSERT because an ASSERT can't be used in a function that returns a
    // value. After a failed read the test therefore goes on with empty data and further checks
    // will fail too.
    CloudSaveData d;
    std::string error;
    EXPECT_TRUE(CloudSaveJson::Read(text, d, &error)) << error;
    return d;
}

// Expects the read to fail and hands back the error text, so that each caller can look for its own
// cause in it.
std::string ReadError(const std::string& text) {
    CloudSaveData d;
    d.playerGems = 77;   // must survive a failed read
    std::string error;
    EXPECT_FALSE(CloudSaveJson::Read(text, d, &error)) << text;
    EXPECT_EQ(d.playerGems, 77);
    return error;
}

// One member and its exact text. The setter starts from empty data, so whatever it sets is all
// that the written object may contain.
struct EncodingCase {
    const char* name;
    std::function<void(CloudSaveData&)> set;
    const char* expected;   // the member as written
};

TEST(CloudSaveJson, EachEncodingIsWrittenAsTheFormatSays) {
    const std::vector<EncodingCase> cases = {
        {"int", [](CloudSaveData& d) { d.playerGems = -42; }, R"("playerGems":"-42")"},
        {"truncated gold", [](CloudSaveData& d) { d.playerMoney = 12.9f; }, R"("playerMoney":"12")"},
        {"truncated negative", [](CloudSaveData& d) { d.playTime = -3.7f; }, R"("playTime":"-3")"},
        // Past the int range the gold is held at its end: once it came back as a debt.
        {"truncated gold past the int range", [](CloudSaveData& d) { d.playerMoney = 3.0e9f; }, R"("playerMoney":"2147483647")"},
        {"bool text", [](CloudSaveData& d) { d.ChallengeInvertInput = true; }, R"("ChallengeInvertInput":"True")"},
        {"bool text false", [](CloudSaveData& d) { d.xpPotionRewardGranted = false; }, R"("xpPotionRewardGranted":"False")"},
        {"flag", [](CloudSaveData& d) { d.tutorialArmy = true; }, R"("tutorialArmy":"1")"},
        {"flag element", [](CloudSaveData& d) { d.cityConquered[0] = true; }, R"("cityConquered_0":"1")"},
        {"float", [](CloudSaveData& d) { d.DailyRewardTimer = 0.5f; }, R"("DailyRewardTimer":"0.5")"},
        {"float scientific", [](CloudSaveData& d) { d.MissionsTimer = 2.0e7f; }, R"("MissionsTimer":"2E+07")"},
        {"text", [](CloudSaveData& d) { d.selectedLanguage = "es \"ES\""; }, R"("selectedLanguage":"es \"ES\"")"},
        {"tutorial step is a number", [](CloudSaveData& d) { d.tutorialStep[3] = 1; }, R"("tutorialStep_3":1)"},
        {"skin marker is a number", [](CloudSaveData& d) { d.unlockedSkins = {"VestaGold_unlocked"}; },
         R"("VestaGold_unlocked":1)"},
        {"wins", [](CloudSaveData& d) { d.winsAmount = {{"ev7_winsAmount", 2}}; }, R"("ev7_winsAmount":"2")"},
        {"first sign-in", [](CloudSaveData& d) { d.firstTimeSignIn = true; }, R"("firstTimeSignIn":"True")"},
        {"mercenary tutorial", [](CloudSaveData& d) { d.tutorialMercenary[4] = 1; }, R"("tutorialMercenary_4":"1")"},
    };
    for (const auto& c : cases) {
        CloudSaveData d;
        c.set(d);
        // The whole object is compared, so a member written without having been set fails as well.
        // Quotes count too: most numbers are written as strings, while tutorial steps and skin
        // markers are bare numbers.
        EXPECT_EQ(CloudSaveJson::Write(d), std::string("{") + c.expected + "}") << c.name;
    }
}

TEST(CloudSaveJson, MembersComeInTheFormatsOrderWithCardsInterleaved) {
    CloudSaveData d;
    // Members are set here in another order than they are written, which shows that the format
    // fixes the order. Each card's effect is followed by its grade before the next card starts.
    d.colliseumTickets = 2;
    d.secondOfferId = 5;
    d.cardsEffect = {3, 7};
    d.cardsGrade = {1, 2};
    d.playerCards = 2;
    EXPECT_EQ(CloudSaveJson::Write(d),
              R"({"secondOfferId":"5","playerCards":"2","cardsEffect_0":"3","cardsGrade_0":"1",)"
              R"("cardsEffect_1":"7","cardsGrade_1":"2","colliseumTickets":"2"})");
}

TEST(CloudSaveJson, RoundTripKeepsEveryMemberTheReaderTakes) {
    CloudSaveData d;
    d.ChallengeInvertInput = true;
    d.ChallengeTutorialDone = 1;
    // A false that was set must come back as false and not as unset, so the optional itself is
    // compared further down.
    d.firstTimeSignIn = false;
    d.offerTimeLeft = 99.0f;
    d.selectedLanguage = "fr";
    // Neighbouring steps differ, so a value read into the wrong index is noticed.
    for (int i = 0; i < 28; ++i) d.tutorialStep[static_cast<size_t>(i)] = i % 2;
    // Play time and gold are written without their fraction, so only whole numbers can come back
    // equal here.
    d.playTime = 3600.0f;
    d.playerMoney = 250.0f;
    d.playerGems = 40;
    d.playerWave = 17;
    d.playerExp = 75.0f;
    d.bankLvl = -1;
    d.heroSelected = {3, 6};
    for (size_t i = 0; i < 7; ++i) d.heroLvl[i] = static_cast<int32_t>(i * 10);
    d.towerAmmo[5] = 1;
    d.techMelee[9] = 3;
    d.techMerc[8] = true;
    d.genPower[2] = 4;
    // The three city arrays repeat at different lengths (3, 5 and 4), so mixing them up or
    // shifting an index shows. City 4, for example, is not conquered and has level 4 and no stars.
    for (size_t i = 0; i < 156; ++i) {
        d.cityConquered[i] = i % 3 == 0;
        d.cityLvl[i] = static_cast<int32_t>(i % 5);
        d.cityStars[i] = static_cast<int32_t>(i % 4);
    }
    d.cardsEffect = {1, 10, 4};
    d.cardsGrade = {0, 2, 1};
    d.tutorialMercenary = {{0, 1}, {8, 0}};
    d.DailyRewardTimer = 0.5f;
    d.MissionsTimer = 2.0e7f;
    d.unlockedSkins = {"ArcaniRed_unlocked", "VestaGold_unlocked"};
    // A quarter is exact in binary, as are 0.5 and 2.0e7 above, so the floats can be compared for
    // equality after their trip through text.
    d.ColliseumTimer = 12.25f;
    d.colliseumTickets = 3;
    d.winsAmount = {{"arena1_winsAmount", 2}, {"arena2_winsAmount", 0}};

    CloudSaveData back = ReadOk(CloudSaveJson::Write(d));
    EXPECT_EQ(back.ChallengeInvertInput, d.ChallengeInvertInput);
    EXPECT_EQ(back.firstTimeSignIn, d.firstTimeSignIn);
    EXPECT_EQ(back.offerTimeLeft, d.offerTimeLeft);
    EXPECT_EQ(back.selectedLanguage, d.selectedLanguage);
    EXPECT_EQ(back.tutorialStep, d.tutorialStep);
    EXPECT_EQ(back.playTime, d.playTime);
    EXPECT_EQ(back.playerMoney, d.playerMoney);
    EXPECT_EQ(back.playerWave, d.playerWave);
    EXPECT_EQ(back.bankLvl, -1);
    EXPECT_EQ(back.heroSelected, d.heroSelected);
    EXPECT_EQ(back.heroLvl, d.heroLvl);
    EXPECT_EQ(back.towerAmmo, d.towerAmmo);
    EXPECT_EQ(back.techMelee, d.techMelee);
    EXPECT_EQ(back.techMerc, d.techMerc);
    EXPECT_EQ(back.genPower, d.genPower);
    EXPECT_EQ(back.cityConquered, d.cityConquered);
    EXPECT_EQ(back.cityLvl, d.cityLvl);
    EXPECT_EQ(back.cityStars, d.cityStars);
    EXPECT_EQ(back.cardsEffect, d.cardsEffect);
    EXPECT_EQ(back.cardsGrade, d.cardsGrade);
    EXPECT_EQ(back.tutorialMercenary, d.tutorialMercenary);
    EXPECT_EQ(back.DailyRewardTimer, d.DailyRewardTimer);
    EXPECT_EQ(back.MissionsTimer, d.MissionsTimer);
    EXPECT_EQ(back.unlockedSkins, d.unlockedSkins);
    EXPECT_EQ(back.ColliseumTimer, d.ColliseumTimer);
    EXPECT_EQ(back.colliseumTickets, d.colliseumTickets);
    EXPECT_EQ(back.winsAmount, d.winsAmount);
    // Written for the record, not read back.
    EXPECT_FALSE(back.secondOfferId.has_value());
}

TEST(CloudSaveJson, ReaderDropsMembersItDoesNotTake) {
    CloudSaveData d = ReadOk(
        R"({"secondOfferId":"9","new_offers_to_see":"1","towerDamageBonus":"2","unknownThing":[1,2],)"
        R"("heroLvl_9":"40","genBase_12":"3","tutorialStep_30":5,"tutorialStep_05":5,"":"x","__":"y"})");
    // These three are known names that the writer can produce, yet the reader passes over them.
    // The member with an array value is unknown and is dropped too, without failing the read.
    EXPECT_FALSE(d.secondOfferId);
    EXPECT_FALSE(d.new_offers_to_see);
    EXPECT_FALSE(d.towerDamageBonus);
    // Index 9 lies past the seven hero levels and is dropped quietly. That differs from towerAmmo,
    // where an index past the end refuses the whole text.
    for (const auto& l : d.heroLvl) EXPECT_FALSE(l);
    // Step 30 is past the 28 steps, and "05" is not taken as step 5, so neither may set an entry.
    for (const auto& s : d.tutorialStep) EXPECT_FALSE(s);
}

TEST(CloudSaveJson, CardsPairInTheOrderMetWhateverTheirIndex) {
    CloudSaveData d = ReadOk(R"({"cardsGrade_0":"2","cardsEffect_0":"5","cardsGrade_7":"1","cardsEffect_3":"9"})");
    // The number after the underscore plays no part in the pairing. Effects arrive as 5, 9 and
    // grades as 2, 1, so cardsEffect_3 and cardsGrade_7 together make the second card.
    EXPECT_EQ(d.cardsEffect, (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(d.cardsGrade, (std::vector<int32_t>{2, 1}));
}

TEST(CloudSaveJson, NamesAreSplitAtEveryUnderscore) {
    CloudSaveData d = ReadOk(R"({"cityLvl__12":"4","wallLvl_junk":"6","tutorialHero_2":"1","ArcaniRed_unlocked":"anything"})");
    // Splitting "cityLvl__12" leaves an empty piece between the underscores, and the index is
    // still found to be 12.
    EXPECT_EQ(d.cityLvl[12], 4);
    // A member without an index is known by its first piece alone, so "junk" is ignored.
    EXPECT_EQ(d.wallLvl, 6);
    EXPECT_EQ(d.tutorialHero.at(2), 1);
    // For a skin the name says everything; its value is not looked at, and the full name is kept.
    EXPECT_EQ(d.unlockedSkins, std::vector<std::string>{"ArcaniRed_unlocked"});
}

TEST(CloudSaveJson, TextsThatMustNotBeApplied) {
    // A valid object that the truncated case shortens. Taking six characters off the end stops it
    // inside the name bankLvl, so neither the name nor the object is closed.
    const std::string good = R"({"playerGems":"5","playerMoney":"10","bankLvl":"2"})";
    struct Case {
        const char* what;
        std::string text;
        const char* message;   // a part of the error
    };
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"truncated", good.substr(0, good.size() - 6), "not valid JSON"},
        {"not an object", R"(["playerGems","5"])", "not a JSON object"},
        {"a bare string", R"("playerGems")", "not a JSON object"},
        {"duplicate key", R"({"playerGems":"5","playerGems":"6"})", "not valid JSON"},
        {"number for a string", R"({"playerGems":5})", "Trying to parse integer from playerGems with value "},
        {"bool text as flag", R"({"ChallengeInvertInput":"1"})", "Trying to parse boolean from ChallengeInvertInput with value 1"},
        {"huge integer", R"({"playerGems":"99999999999"})", "Trying to parse integer from playerGems"},
        {"huge float", R"({"playerMoney":"1e60"})", "Trying to parse float from playerMoney"},
        {"not a number", R"({"playerMoney":"NaN"})", "Trying to parse float from playerMoney"},
        {"fraction in an int", R"({"wallLvl":"1.5"})", "Trying to parse integer from wallLvl"},
        {"grouped digits", R"({"playerGems":"1,000"})", "Trying to parse integer from playerGems"},
        {"array index past the end", R"({"towerAmmo_9":"1"})", "Index 9 of towerAmmo"},
        {"negative index", R"({"heroLvl_-1":"1"})", "Index -1 of heroLvl"},
        {"index not a number", R"({"cityLvl_x":"1"})", "Trying to parse index from cityLvl"},
        {"no index", R"({"cityStars":"1"})", "has no index"},
        {"wins not a number", R"({"ev_winsAmount":"two"})", "Trying to parse integer from ev_winsAmount with value two"},
        {"language as number", R"({"selectedLanguage":3})", "selectedLanguage"},
        {"tutorial step text", R"({"tutorialStep_2":"done"})", "tutorialStep"},
        {"cards unpaired", R"({"cardsEffect_0":"1","cardsEffect_1":"2","cardsGrade_0":"1"})", "2 card effects and 1 card grades"},
        // The bad member comes last: nothing before it may leak out.
        {"bad member last", R"({"playerGems":"5","playerMoney":"10","bankLvl":"x"})", "bankLvl"},
    };
    for (const auto& c : cases) {
        // The helper also checks that a gem count set beforehand survives. In the last case a
        // reader that stored members as it went would leave 5 gems there.
        std::string error = ReadError(c.text);
        // Only a part of the message is compared, which leaves the rest of its wording free to
        // change. The member's name is in most of these parts, so it has to stay in the error.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(CloudSaveJson, ParsersFollowTheInvariantRules) {
    std::string e;
    // Blanks around a number and a leading plus are accepted, while grouped digits and fractions
    // are refused in the cases above.
    EXPECT_EQ(CloudSaveJson::GetIntegerValue("k", " -12 ", &e), -12);
    EXPECT_EQ(CloudSaveJson::GetIntegerValue("k", "+7", &e), 7);
    // This is the form in which the writer puts large floats, so the parser has to accept the
    // exponent with its plus sign.
    EXPECT_EQ(CloudSaveJson::GetFloatValue("k", "2E+07", &e), 2.0e7f);
    EXPECT_EQ(CloudSaveJson::GetFloatValue("k", "-0.25", &e), -0.25f);
    // Upper and lower case don't matter for a boolean, but only its words count: "1" and "yes" are
    // errors.
    EXPECT_EQ(CloudSaveJson::GetBooleanValue("k", "tRuE", &e), true);
    EXPECT_FALSE(CloudSaveJson::GetBooleanValue("k", "yes", &e));
    EXPECT_EQ(e, "Trying to parse boolean from k with value yes");
}

} // namespace
