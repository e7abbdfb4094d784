// Data: the first-run initialisation of the preferences store and the small stored encodings.
#include "core/Data.h"

#include <cctype>
#include <cmath>

#include "core/NumberText.h"
#include "engine/Engine.h"

namespace suds {

namespace {
// Guards what is read from the preferences store and fills it on the first run. InitializePrefs
// writes the starting values once, RepairStoredFloats replaces amounts that are not finite, and
// GetStoredInt replaces whole numbers outside their range at the moment they are read. The first
// two save the store themselves; GetStoredInt and SetBool only set the value and leave saving to
// the caller. Upgrade entries use the upgrade's UpgradeName followed by "Level" or "Amount" as
// their key.
const char* NonFiniteText(float value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "+inf" : "-inf";
}

bool IsAccountChar(char c) {
    // std::isalnum is undefined for negative values, which a plain char can hold.
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '.' || c == '_';
}
}  // namespace

std::optional<std::string> Data::WombixURL(const std::string& accountName) {
    bool ok = !accountName.empty();
    // The ASCII test comes before IsAccountChar, so bytes of accented letters never reach the
    // locale-dependent isalnum. "a.b_1" passes, while "a&b" fails at '&'.
    for (char c : accountName) ok = ok && static_cast<unsigned char>(c) < 0x80 && IsAccountChar(c);
    if (!ok) {
        LogError("Instagram account name \"" + accountName +
                 "\" refused: only letters, digits, '.' and '_' are allowed");
        return std::nullopt;
    }
    return WombixURLScheme + "://user?username=" + accountName;
}

int Data::GetStoredInt(const std::string& key, int def, int lo, int hi) {
    PrefsStore& prefs = GetPrefs();
    const int value = prefs.GetInt(key, def);
    // Both limits are allowed. A missing key reads as `def` and passes silently, provided `def`
    // itself lies in the range; otherwise every read would log again. For the player's level, 0 or
    // 100001 is replaced by 1.
    if (value >= lo && value <= hi) return value;
    LogWarning("Data: the stored " + key + " " + std::to_string(value) + " is outside " + std::to_string(lo) +
               " to " + std::to_string(hi) + "; reading it as " + std::to_string(def));
    prefs.SetInt(key, def);
    return def;
}

int Data::GetLevel(int missing) {
    // `missing` covers only an absent key; a stored level out of range still comes back as 1.
    return GetPrefs().HasKey(Level) ? GetLevel() : missing;
}

bool Data::RepairStoredFloats(const std::vector<std::shared_ptr<UpgradeVariable>>& upgrades) {
    PrefsStore& prefs = GetPrefs();
    bool repaired = false;
    auto repair = [&](const std::string& key, float def) {
        // An absent key stays absent, so a repair never creates entries.
        if (!prefs.HasKey(key)) return;
        const float value = prefs.GetFloat(key, def);
        if (std::isfinite(value)) return;
        LogWarning("Data: the stored " + key + " " + NonFiniteText(value) +
                   " is not a number; repairing it to " + NumberText::Format(def));
        prefs.SetFloat(key, def);
        repaired = true;
    };
    repair(TotalCurrency, 0);
    repair(GemTotalCurrency, 0);
    repair(SessionCurrency, 0);
    repair(HighscoreZPos, 0);
    for (const auto& upgrade : upgrades)
        if (upgrade) repair(upgrade->UpgradeName + Amount, upgrade->InitialValue);
    if (repaired) prefs.Save();
    return repaired;
}

bool Data::GetBool(const std::string& key, bool def) {
    PrefsStore& prefs = GetPrefs();
    if (!prefs.HasKey(key)) return def;
    return prefs.GetInt(key, def ? 1 : 0) == 1;
}

void Data::SetBool(const std::string& key, bool value) {
    GetPrefs().SetInt(key, value ? 1 : 0);
}

void Data::InitializePrefs(const std::vector<std::shared_ptr<UpgradeVariable>>& upgrades,
                           const std::shared_ptr<FloatVariable>& totalCurrencyVaraible,
                           const std::shared_ptr<FloatVariable>& /*gemCurrencyVariable*/) {
    PrefsStore& prefs = GetPrefs();
    // A missing Version reads as 0 and lets the set-up run. Once 1.0 is stored, later starts
    // return here before any progress is overwritten.
    if (prefs.GetFloat(Version, 0) >= 1) return;

    if (!totalCurrencyVaraible)
        LogError("Data.InitializePrefs: no total-currency variable; money starts at 0");
    prefs.SetFloat(TotalCurrency, totalCurrencyVaraible ? totalCurrencyVaraible->Value : 0.f);
    prefs.SetFloat(SessionCurrency, 0);
    // The gem total always starts empty, whatever the designer's gem variable holds.
    prefs.SetFloat(GemTotalCurrency, 0);
    prefs.SetFloat(HighscoreZPos, 0);
    prefs.SetInt(Tutorial, 0);
    prefs.SetInt(FillTutorial, 0);
    prefs.SetInt(Level, 1);
    prefs.SetString(DrawerCount, "");
    for (const std::string* key : {&GlassCount0, &GlassCount1, &GlassCount2, &GlassCount3})
        prefs.SetInt(*key, 0);
    prefs.SetInt(SoapIndex, 0);
    prefs.SetInt(DispenserIndex, 0);
    prefs.SetInt(PlateCount, 0);
    prefs.SetInt(KnifeIndex, 0);
    prefs.SetString(Vibration, Enabled);
    prefs.SetString(Sound, Enabled);
    prefs.SetInt(HighestScore, 0);

    for (size_t i = 0; i < upgrades.size(); ++i) {
        const auto& upgrade = upgrades[i];
        if (!upgrade) {
            LogError("Data.InitializePrefs: upgrade " + std::to_string(i) + " is missing; skipped");
            continue;
        }
        // Two upgrades with the same UpgradeName would share these keys, and the later one's
        // InitialValue would win.
        prefs.SetInt(upgrade->UpgradeName + Level, 1);
        prefs.SetFloat(upgrade->UpgradeName + Amount, upgrade->InitialValue);
    }

    SetBool(AppTrackingTransparencyShown, false);
    prefs.SetFloat(Version, 1.0f);
    prefs.Save();
}

}  // namespace suds
