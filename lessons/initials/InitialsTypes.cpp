/*
 * Passes the registry on to the twelve initials' lessons, each of which adds its own components; a
 * new lesson needs its call here to be registered.
 */
#include "lessons/initials/InitialsTypes.h"

namespace pinyin::shenmu {

void registerTypes(engine::TypeRegistry& registry) {
  b07::registerTypes(registry);
  p08::registerTypes(registry);
  m09::registerTypes(registry);
  f10::registerTypes(registry);
  d11::registerTypes(registry);
  g15::registerTypes(registry);
  k16::registerTypes(registry);
  h17::registerTypes(registry);
  j18::registerTypes(registry);
  q19::registerTypes(registry);
  x20::registerTypes(registry);
  w29::registerTypes(registry);
}

}  // namespace pinyin::shenmu
