// Compares the data folders two flightrun runs left (Linux and Windows), file by file: the same files, each
// identical byte for byte. Both systems compute a flight with the same math functions (util/Math.h) and
// print its figures with the same formatting, so not even a last digit may differ. The only allowance:
// members naming a file of the machine (the flight plan) hold each system's own path, and are set aside.
// Usage: node compare-flight-files.mjs <linux folder> <windows folder> [--path-field NAME]...
//        [--only REGEX]   (compares only the files whose path matches)
import fs from 'node:fs';
import path from 'node:path';

const args = process.argv.slice(2);
const [left, right] = args;
const pathFields = [];
let only = null;
for (let i = 2; i < args.length; i++) {
  if (args[i] === '--only') only = new RegExp(args[++i]);
  else if (args[i] === '--path-field') pathFields.push(args[++i]);
  else {
    console.log(`unknown option ${args[i]}`);
    process.exit(2);
  }
}

function files(root, dir = '') {
  return fs.readdirSync(path.join(root, dir), { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(root, path.join(dir, e.name)) : [path.join(dir, e.name)]).sort();
}

function withoutPaths(text) {
  let t = text;
  for (const name of pathFields) t = t.replace(new RegExp(`"${name}":"(?:[^"\\\\]|\\\\.)*"`, 'g'), `"${name}":"<path>"`);
  return t;
}

// Where two texts part, with a little of each around it.
function firstDifference(a, b) {
  let at = 0;
  while (at < a.length && a[at] === b[at]) at++;
  const show = (t) => JSON.stringify(t.slice(Math.max(0, at - 40), at + 40));
  return `at byte ${at}: ${show(a)} / ${show(b)}`;
}

const pick = (list) => (only ? list.filter((f) => only.test(f)) : list);
const l = pick(files(left)), r = pick(files(right));
let failed = false;
if (l.length === 0) {
  console.log('no file to compare');
  failed = true;
}
if (JSON.stringify(l) !== JSON.stringify(r)) {
  console.log(`different files:\n  ${l.join(' ')}\n  ${r.join(' ')}`);
  failed = true;
}
for (const name of l.filter((f) => r.includes(f))) {
  const a = fs.readFileSync(path.join(left, name), 'latin1');
  const b = fs.readFileSync(path.join(right, name), 'latin1');
  if (a === b) {
    console.log(`identical      ${name}`);
    continue;
  }
  const pa = withoutPaths(a), pb = withoutPaths(b);
  if (pa !== a && pa === pb) {
    console.log(`identical      ${name} (but each system's path of the flight plan)`);
    continue;
  }
  console.log(`DIFFERENT      ${name} ${firstDifference(pa, pb)}`);
  failed = true;
}
process.exit(failed ? 1 : 0);
