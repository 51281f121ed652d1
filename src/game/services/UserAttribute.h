// The device's user attributes for the analytics side, the country code the
// advertising request carries, and the attribute server's event client.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Settings.h"
#include "platform/save/DateTime.h"

// One event of the event client.
struct AnalyitcData {
    std::string category;
    std::string action;
    std::string label;
    int eventType = 0;
};

// A persistent behaviour on its own object "UserAttribute", made on first use.
class UserAttribute : public core::Behaviour {
public:
    static inline core::Ref<UserAttribute> instance;
    // The one object, made (and kept across scene loads) on first use.
    static UserAttribute* _instance();

    static constexpr std::size_t kMaxHeldEvents = 100;  ///< events held back beyond this are dropped

    std::string appid;
    core::Secret appkey;    ///< sent only in the event form; never logged
    std::string device_id;  ///< the preference "JxAnalyticsID" as read when created
    std::string country = "-1";
    static inline std::string app_version;
    std::string device_type;
    std::string device_size;
    std::string device_model;
    std::string platform_version;
    std::string language;
    bool isInit = false;
    std::vector<AnalyitcData> analyitcDatas;  ///< events held back
    save::DateTime startTime{};
    save::DateTime usertime{};
    bool isSendLanuchEvent = false;

    void OnCreate() override;
    void OnDestroy() override;
    void OnFocus(bool hasFocus) override;

    // The event client; nothing in the game calls it.
    void LogEvent(int eventType, const std::string& category, const std::string& action, const std::string& label);
    // Always the empty text: the advertising request carries no country.
    [[nodiscard]] std::string GetCountryCode() const { return std::string(); }

private:
    core::Routine SendEvent(AnalyitcData data);
    void Hold(AnalyitcData data);
    [[nodiscard]] std::string Attributes() const;
};
