#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin::pinyinIndex::danyunmu::a {
// Registers lesson "a"'s scripts under the group "pinyin.pinyinIndex.danyunmu.a".
void registerTypes(engine::TypeRegistry& registry);
}  // namespace pinyin::pinyinIndex::danyunmu::a
