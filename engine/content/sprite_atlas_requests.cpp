// Late-bound sprite atlas requests.
#include "engine/content/sprite_atlas_requests.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Keeps one process-wide list of handlers and passes each atlas request to them. Ids count up from
// 1 and are not handed out again after Unsubscribe.
struct Subscriber {
  int id;
  SpriteAtlasRequests::Handler handler;
};
std::vector<Subscriber>& Subscribers() {
  static std::vector<Subscriber> subscribers;
  return subscribers;
}
int next_id = 1;
}  // namespace

int SpriteAtlasRequests::Subscribe(Handler handler) {
  Subscribers().push_back({next_id, std::move(handler)});
  return next_id++;
}

void SpriteAtlasRequests::Unsubscribe(int id) {
  std::erase_if(Subscribers(), [id](const Subscriber& s) { return s.id == id; });
}

bool SpriteAtlasRequests::Request(const std::string& atlasName, const Deliver& deliver) {
  auto subscribers = Subscribers();  // a handler may subscribe or unsubscribe
  // Walks the copy: a handler removed during this round is still called, and one added waits for
  // the next request.
  for (const Subscriber& s : subscribers) s.handler(atlasName, deliver);
  return !subscribers.empty();
}

}  // namespace engine
