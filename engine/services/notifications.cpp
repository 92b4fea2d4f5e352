// The local-notification service's channels, schedule and clock.
#include "engine/services/notifications.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Keeps local notifications in memory and sorts them by time only when asked. A send is checked
// against the registered channels and stored with a fresh id. No timer moves an entry from
// scheduled to shown: both queries go through Select, which compares each fire time with Now(). A
// replaced clock therefore changes the answers at once, and a channel must be registered before
// anything is sent on it.
NotificationService& NotificationService::Instance() { return Engine::Current().services().Get<NotificationService>(); }

void NotificationService::SetClock(std::function<NotificationClock::time_point()> clock) { clock_ = std::move(clock); }

NotificationClock::time_point NotificationService::Now() const {
  return clock_ ? clock_() : NotificationClock::now();
}

void NotificationService::RegisterChannel(NotificationChannel channel) {
  auto same = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (same != channels_.end()) {
    *same = std::move(channel);
  } else {
    // Ids stay unique in the list, which lets FindChannel stop at its first match.
    channels_.push_back(std::move(channel));
  }
}

const NotificationChannel* NotificationService::FindChannel(const std::string& id) const {
  auto found = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == id; });
  return found == channels_.end() ? nullptr : &*found;
}

int NotificationService::SendNotification(LocalNotification notification, const std::string& channelId) {
  if (!FindChannel(channelId)) {
    LogWarning("Notifications: no channel {0} is registered; \"{1}\" is not scheduled", channelId, notification.title);
    return 0;
  }
  notifications_.push_back({next_id_, channelId, std::move(notification)});
  // The first accepted send returns 1 and the next 2. A refused send uses up no id, and CancelAll
  // does not reset the counter, so ids are not reused after it.
  return next_id_++;
}

void NotificationService::CancelAll() { notifications_.clear(); }

std::vector<ScheduledNotification> NotificationService::Select(bool shown) const {
  // Read once, so every entry is judged against the same instant. A fire time equal to it counts
  // as shown.
  const auto now = Now();
  std::vector<ScheduledNotification> out;
  for (const auto& n : notifications_) {
    if ((n.notification.fireTime <= now) == shown) out.push_back(n);
  }
  return out;
}

std::vector<ScheduledNotification> NotificationService::Scheduled() const { return Select(false); }

std::vector<ScheduledNotification> NotificationService::Shown() const { return Select(true); }

}  // namespace engine
