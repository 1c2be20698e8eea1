// Reads a JSON array of texts on stdin and writes, for each, its characters with their
// tone-marked readings: [[char, reading or ""], ...]. Words in words.json override the
// converter's readings (names, polyphones it gets wrong).
import { readFileSync } from 'node:fs';
import { pinyin, customPinyin } from 'pinyin-pro';

const words = JSON.parse(readFileSync(new URL('./words.json', import.meta.url), 'utf8'));
customPinyin(words.words);
const texts = JSON.parse(readFileSync(0, 'utf8'));
const out = texts.map((t) =>
  pinyin(t, { type: 'all', toneSandhi: true }).map((c) => [c.origin, c.isZh ? c.pinyin : '']));
process.stdout.write(JSON.stringify(out));
