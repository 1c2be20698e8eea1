/*
 * Keeps one sink pointer per thread; each scope swaps its own in and restores the previous one.
 */
#include "server/FileSpan.h"

namespace pinyin::server {

namespace {
thread_local FileSpanSink* current = nullptr;
}

FileSpanSink* fileSpanSink() { return current; }

FileSpansWith::FileSpansWith(FileSpanSink& sink) : previous_(current) { current = &sink; }
FileSpansWith::~FileSpansWith() { current = previous_; }

}  // namespace pinyin::server
