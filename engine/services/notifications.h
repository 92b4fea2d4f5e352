// The local-notification service: channels, notifications scheduled for a wall-clock time, and
// cancelling. A notification counts as shown once the service's clock reaches its fire time.
//
//   auto& service = engine::NotificationService::Instance();
//   service.RegisterChannel({"d_channel", "d_channel", "new notifications", engine::NotificationImportance::High});
//   service.SendNotification({"Title", "Text", {}, service.Now() + std::chrono::seconds(60)}, "d_channel");
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_services.h"

namespace engine {

enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

using NotificationClock = std::chrono::system_clock;

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;  // empty: none
  NotificationClock::time_point fireTime;
};

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  LocalNotification notification;
};

// One per engine (a service of it: a new engine starts with no channels, no notifications, the
// system clock and ids from 1), used from the main thread.
class NotificationService {
 public:
  // The current engine's service (std::logic_error when no engine runs).
  static NotificationService& Instance();
  static constexpr ServiceStage kServiceStage = ServiceStage::Platform;

  // The clock that decides what is shown; the system clock unless set (tests set their own).
  void SetClock(std::function<NotificationClock::time_point()> clock);
  NotificationClock::time_point Now() const;

  // Adds the channel, or replaces the one with the same id.
  void RegisterChannel(NotificationChannel channel);
  const NotificationChannel* FindChannel(const std::string& id) const;

  // Schedules the notification on a registered channel and returns its id (from 1). On a channel
  // that is not registered nothing is scheduled: returns 0 and writes a warning line.
  int SendNotification(LocalNotification notification, const std::string& channelId);

  // Cancels every notification, scheduled or shown.
  void CancelAll();

  // Notifications whose fire time the clock has not reached, and those it has, in sending order.
  std::vector<ScheduledNotification> Scheduled() const;
  std::vector<ScheduledNotification> Shown() const;

 private:
  std::vector<ScheduledNotification> Select(bool shown) const;

  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> notifications_;
  std::function<NotificationClock::time_point()> clock_;
  int next_id_ = 1;
};

}  // namespace engine
