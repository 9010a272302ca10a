// SPDX-License-Identifier: MIT
// The report lengths the page takes from WebHID's collection info (hid.js) against the descriptor
// parser's (ovrin-config descriptor), for every recorded descriptor. The collection info is built
// here from the descriptor as the browser gives it: per top-level collection, each report ID's
// input, output and feature reports with their items' sizes and counts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import vm from "node:vm";

const SITE = process.env.OVRIN_WEB_SITE;
const CLI = process.env.OVRIN_CONFIG;
const DATA = new URL("../data/hid-descriptors/", import.meta.url).pathname;

// hid.js's own lengthsOf, run as the page runs it.
const context = { globalThis: {}, navigator: {} };
context.globalThis = context;
vm.runInNewContext(readFileSync(join(SITE, "hid.js"), "utf8"), context);
const lengthsOf = context.ovrinLengthsOf;

function collectionsOf(bytes) {
  const top = [];
  let depth = 0;
  let current = null;
  const globals = { reportSize: 0, reportCount: 0, reportId: 0 };
  const stack = [];
  const add = (kind) => {
    if (!current) return;
    let report = current[kind].find((r) => r.reportId === globals.reportId);
    if (!report) current[kind].push((report = { reportId: globals.reportId, items: [] }));
    report.items.push({ reportSize: globals.reportSize, reportCount: globals.reportCount });
  };
  for (let i = 0; i < bytes.length;) {
    const prefix = bytes[i];
    if (prefix === 0xfe) {
      i += 3 + bytes[i + 1];
      continue;
    }
    const size = [0, 1, 2, 4][prefix & 3];
    let value = 0;
    for (let k = 0; k < size; k++) value |= bytes[i + 1 + k] << (8 * k);
    value >>>= 0;
    const tag = prefix & 0xfc;
    i += 1 + size;
    switch (tag) {
      case 0xa0: // Collection
        if (depth === 0) top.push((current = { inputReports: [], outputReports: [], featureReports: [], children: [] }));
        depth += 1;
        break;
      case 0xc0: depth = Math.max(0, depth - 1); break;
      case 0x80: add("inputReports"); break;
      case 0x90: add("outputReports"); break;
      case 0xb0: add("featureReports"); break;
      case 0x74: globals.reportSize = value; break;
      case 0x94: globals.reportCount = value; break;
      case 0x84: globals.reportId = value; break;
      case 0xa4: stack.push({ ...globals }); break;
      case 0xb4: Object.assign(globals, stack.pop() || {}); break;
      default: break;
    }
  }
  return top;
}

for (const file of readdirSync(DATA).filter((f) => f.endsWith(".hex"))) {
  test(`lengths of ${file}: collection info as the parser`, () => {
    const bytes = readFileSync(join(DATA, file), "utf8").trim().split(/\s+/).map((h) => parseInt(h, 16));
    const merged = { inputReports: [], outputReports: [], featureReports: [], children: collectionsOf(bytes) };
    const page = lengthsOf(merged);
    const run = spawnSync(CLI, ["descriptor", join(DATA, file)], { encoding: "utf8" });
    const m = /input_len=(\d+) output_len=(\d+) feature_len=(\d+) numbered=(yes|no)/.exec(run.stdout);
    assert.ok(m, run.stdout + run.stderr);
    assert.deepEqual([page.input, page.output, page.feature, page.numbered],
      [Number(m[1]), Number(m[2]), Number(m[3]), m[4] === "yes"]);
  });
}
