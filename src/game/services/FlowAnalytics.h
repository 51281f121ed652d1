// The usage-step log: short step codes stamped with the seconds between them,
// kept in chunks and posted as a form when the app goes to the background.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/save/DateTime.h"

// A behaviour placed by the scene data; the one created last is Instance. The
// log itself is process-wide and lives only in memory. Recording and posting
// happen only while the configuration switch AdMgr::GA_Flow_Switch is not 0.
class FlowAnalytics : public core::Behaviour {
public:
    static inline core::Ref<FlowAnalytics> Instance;

    // Archived chunks, each "<number>_<text>", oldest first; absent until the
    // first step of the process. Chunks a post has delivered are dropped.
    static inline std::optional<std::deque<std::string>> flowList;
    static inline std::string lastVaule;                ///< the current, still growing chunk
    static inline int maxVauleLen = 200;                ///< a chunk stays shorter than this, in characters
    static inline std::int64_t lastTimeSec = 0;         ///< UTC seconds of the previous step; 0: none yet
    static constexpr std::size_t kMaxKeptChunks = 500;  ///< older chunks are dropped beyond this

    // Launches counted since the counter last restarted; fixed at the first step
    // of the process and kept with the log, so a flow object placed by a later
    // scene posts the same count.
    static inline int launchTimes = 0;
    save::DateTime startTime = save::MakeDateTime(1, 1, 1);  ///< last time the app came to the foreground

    void OnCreate() override;
    void OnDestroy() override;
    void OnFocus(bool hasFocus) override;

    // Records one step when the switch is on.
    void GA_EVENT_GAME_FLOW(const std::string& flow);
    // The recording itself.
    void AddFlowData(const std::string& flow);
    // Builds the post of the whole kept log and starts it.
    void PostEventFlow();

    // Records through Instance when there is one.
    static void Record(const std::string& flow);
    // Forgets the whole log, as a new process would start (tests).
    static void ResetLog();

    // The day value: seconds from 1970-01-01 to today's local midnight, counted as if local time were UTC.
    [[nodiscard]] static std::int64_t TodayValue();

private:
    core::Routine LogEventProcess(std::string deviceid, int daycount, int opencount, std::string data,
                                  std::int64_t sentUpTo);
    void StartLaunchCounter();
    static void Archive();

    static inline std::int64_t archivedChunks_ = 0;  ///< chunks archived in this process: the next number
    static inline std::int64_t droppedChunks_ = 0;   ///< chunks removed from the front of flowList
};
