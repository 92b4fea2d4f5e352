// The registry's name alone, for headers that only declare a registration function.
#pragma once

namespace engine::lua {
class Registry;
}
