/*
 * Declares one registerTypes for each initial's lesson and one for the whole group. They share a
 * name and signature, so the namespace alone tells them apart, and a call must be qualified to
 * reach a single lesson.
 */
#pragma once
// The touch games of the initials' lessons, one namespace a lesson ("pinyin.shenmu.b07", ...).
namespace engine {
// A declaration is enough for the reference parameters below; a file that uses the registry
// includes its full header itself.
class TypeRegistry;
}
namespace pinyin::shenmu {
namespace b07 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace p08 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace m09 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace f10 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace d11 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace g15 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace k16 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace h17 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace j18 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace q19 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace x20 {
void registerTypes(engine::TypeRegistry& registry);
}
namespace w29 {
void registerTypes(engine::TypeRegistry& registry);
}
// All of them.
void registerTypes(engine::TypeRegistry& registry);
}  // namespace pinyin::shenmu
