// Data: every key string of the preferences store, the stored-bool encoding and the first-run defaults.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "core/UpgradeVariable.h"

namespace suds {

class PrefsStore;

class Data {
public:
    // Keys (and the two setting values) of the preferences store; nobody else spells them.
    static inline const std::string Level = "Level";
    static inline const std::string TotalCurrency = "TotalCurrency";
    static inline const std::string GemTotalCurrency = "GemTotalCurrency";
    static inline const std::string SessionCurrency = "SessionCurrency";
    static inline const std::string Sound = "Sound";
    static inline const std::string Vibration = "Vibration";
    static inline const std::string Enabled = "Enabled";
    static inline const std::string Disabled = "Disabled";
    static inline const std::string HighestScore = "HighestScore";
    static inline const std::string CurrentCharacter = "CurrentCharacter";
    static inline const std::string Version = "Version";
    static inline const std::string Amount = "Amount";
    static inline const std::string AppTrackingTransparencyShown = "AppTrackingTransparencyShown";
    static inline const std::string HighscoreZPos = "HighscoreZPos";
    static inline const std::string ObjectType1 = "ObjectType1";
    static inline const std::string ObjectType2 = "ObjectType2";
    static inline const std::string IngameWeapon = "IngameWeapon";
    static inline const std::string IngameMetal = "IngameMetal";
    static inline const std::string IngameObjectSaved = "IngameObjectSaved";
    static inline const std::string KnifeIndex = "KnifeIndex";
    static inline const std::string PlateCount = "PlateCount";
    static inline const std::string GlassCount0 = "GlassCount0";
    static inline const std::string GlassCount1 = "GlassCount1";
    static inline const std::string GlassCount2 = "GlassCount2";
    static inline const std::string GlassCount3 = "GlassCount3";
    static inline const std::string DrawerCount = "DrawerCount";
    static inline const std::string DispenserIndex = "DispenserIndex";
    static inline const std::string SoapIndex = "SoapIndex";
    static inline const std::string Tutorial = "Tutorial";
    static inline const std::string FillTutorial = "FillTutorial";
    // Kept for old content; nothing reads or writes them.
    static inline const std::string Price = "Price";
    static inline const std::string FreshStart = "FreshStart";
    static inline const std::string Empty = "";

    // Stem of the per-kind glass keys, "GlassCount" + 0..3.
    static inline const std::string GlassCount = "GlassCount";

    // The deep link that opens the studio's profile in the photo app, or nothing (and a log line)
    // when the account name holds anything but letters, digits, '.' and '_': the name comes from a
    // data file and must not smuggle a query or another scheme into the link.
    static std::optional<std::string> WombixURL(const std::string& accountName);
    static inline const std::string WombixURLScheme = "instagram";

    // The highest level a stored level (the player's, an upgrade's) may hold: play cannot reach
    // it, and every level + 1 the game computes stays far from overflowing.
    static constexpr int HighestStoredLevel = 100000;
    // The most dishes of one kind the store may count: far more than any number of levels cleans,
    // and + 1 stays far from overflowing.
    static constexpr int HighestStoredCount = 100000;

    // A stored whole number that play keeps within [lo, hi]. Saved data is untrusted: a value
    // outside reads as `def`, with one log line, and is replaced by `def` so later reads agree.
    static int GetStoredInt(const std::string& key, int def, int lo, int hi);
    // The player's level, "Level": 1 to HighestStoredLevel, 1 when missing or out of range.
    static int GetLevel() { return GetStoredInt(Level, 1, 1, HighestStoredLevel); }
    // The same, but `missing` when no level is stored at all.
    static int GetLevel(int missing);
    // A stored knife, soap or dispenser level: 0 to HighestStoredLevel, else 0 (as GetStoredInt).
    static int GetStoredIndex(const std::string& key) { return GetStoredInt(key, 0, 0, HighestStoredLevel); }
    // A stored dish count: 0 to HighestStoredCount, else 0 (as GetStoredInt).
    static int GetStoredCount(const std::string& key) { return GetStoredInt(key, 0, 0, HighestStoredCount); }

    // A stored amount that is NaN or infinite (money or gems shown as "NaN" for ever) is replaced by
    // its first-run value, with one log line each, and saved: the money and gem totals, the session
    // money, the highscore position and every upgrade's amount. True when one was repaired.
    static bool RepairStoredFloats(const std::vector<std::shared_ptr<UpgradeVariable>>& upgrades);

    // Bools are stored as the int 1 or 0; anything but 1 reads as false, a missing key as `def`.
    static bool GetBool(const std::string& key, bool def = false);
    static void SetBool(const std::string& key, bool value);

    // Writes the first-run values once, guarded by "Version" (written last, so an interrupted
    // first run repeats in full).
    static void InitializePrefs(const std::vector<std::shared_ptr<UpgradeVariable>>& upgrades,
                                const std::shared_ptr<FloatVariable>& totalCurrencyVaraible,
                                const std::shared_ptr<FloatVariable>& gemCurrencyVariable);
};

}  // namespace suds
