// Compares the data folders two flightrun runs left (Linux and Windows), file by file.
// Reports, per file, whether it is identical byte for byte; otherwise the text apart from its numbers must
// be identical and every number must agree to `--digits` digits (relative, or absolute near zero) (the two systems' C math
// libraries round sines and arc tangents differently in the last place, and a flight integrates them).
// Usage: node compare-flight-files.mjs <linux folder> <windows folder> [--digits N] [--path-field NAME]...
//        [--only REGEX]   (compares only the files whose path matches)
import fs from 'node:fs';
import path from 'node:path';

const args = process.argv.slice(2);
const [left, right] = args;
let digits = 9;
const pathFields = [];
let only = null;
for (let i = 2; i < args.length; i++) {
  if (args[i] === '--digits') digits = Number(args[++i]);
  else if (args[i] === '--only') only = new RegExp(args[++i]);
  else if (args[i] === '--path-field') pathFields.push(args[++i]);
}

function files(root, dir = '') {
  return fs.readdirSync(path.join(root, dir), { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(root, path.join(dir, e.name)) : [path.join(dir, e.name)]).sort();
}

// Members naming a file of the machine (the flight plan) hold each system's own path: their value is set aside.
function withoutPaths(text) {
  let t = text;
  for (const name of pathFields) t = t.replace(new RegExp(`"${name}":"(?:[^"\\\\]|\\\\.)*"`, 'g'), `"${name}":"<path>"`);
  return t;
}

const number = /-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?/g;
function split(text) {
  const numbers = [];
  const rest = text.replace(number, (m) => { numbers.push(m); return '#'; });
  return { rest, numbers };
}

function agree(a, b) {
  if (a === b) return true;
  const x = Number(a), y = Number(b);
  if (!Number.isFinite(x) || !Number.isFinite(y)) return false;
  // Relative to the larger value, and absolute for values near zero (a bank of a few thousandths of a degree).
  return Math.abs(x - y) <= (Math.max(Math.abs(x), Math.abs(y)) + 1) * 10 ** -digits;
}

const pick = (list) => (only ? list.filter((f) => only.test(f)) : list);
const l = pick(files(left)), r = pick(files(right));
let failed = false;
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
  const sa = split(withoutPaths(a)), sb = split(withoutPaths(b));
  if (sa.rest !== sb.rest || sa.numbers.length !== sb.numbers.length) {
    let at = 0;
    while (at < sa.rest.length && sa.rest[at] === sb.rest[at]) at++;
    console.log(`DIFFERENT      ${name}: text differs near «${sa.rest.slice(Math.max(0, at - 60), at + 60)}»`);
    failed = true;
    continue;
  }
  let last = 0, worst = 0, bad = [];
  sa.numbers.forEach((x, i) => {
    const y = sb.numbers[i];
    if (x === y) return;
    last++;
    const rel = Math.abs(Number(x) - Number(y)) / Math.max(Math.abs(Number(x)), Math.abs(Number(y)), 1e-300);
    worst = Math.max(worst, rel);
    if (!agree(x, y)) bad.push(`${x} / ${y}`);
  });
  if (bad.length) {
    console.log(`DIFFERENT      ${name}: ${bad.length} numbers beyond ${digits} digits, e.g. ${bad.slice(0, 3).join(', ')}`);
    failed = true;
  } else {
    console.log(`same text      ${name}: ${last} of ${sa.numbers.length} numbers differ in the last digits ` +
      `(largest relative gap ${worst.toExponential(1)})${a.length === b.length ? '' : ', sizes differ'}`);
  }
}
process.exit(failed ? 1 : 0);
