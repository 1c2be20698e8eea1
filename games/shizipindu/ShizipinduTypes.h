/*
 * Declares the registration call with a forward-declared registry, sparing includers the engine
 * header.
 */
#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
void registerShizipinduTypes(engine::TypeRegistry& r);
}
