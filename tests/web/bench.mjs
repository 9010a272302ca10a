// SPDX-License-Identifier: MIT
// The page's costs: what a browser downloads (wasm + JS, and the whole page, gzip -9) and the time
// from navigation to a usable form (the core loaded, the captions applied, the buttons enabled)
// against the same server's empty page, the median of OVRIN_BENCH_RUNS fresh loads each, no cache.
//   node bench.mjs SITE
import { readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "./serve.mjs";

const site = process.argv[2];
const runs = Number(process.env.OVRIN_BENCH_RUNS || 21);
const gz = (files) => files.reduce((sum, f) => sum + gzipSync(readFileSync(join(site, f)), { level: 9 }).length, 0);
const raw = (files) => files.reduce((sum, f) => sum + readFileSync(join(site, f)).length, 0);
const core = ["ovrin-web.wasm", "ovrin-web.js"];
const page = [...core, "index.html", "page.js", "hid.js", "standin.js", "page.css"];
console.log(`info web size: wasm+js ${raw(core)} B, gzip ${gz(core)} B; whole page ${raw(page)} B, gzip ${gz(page)} B`);

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ executablePath: process.env.OVRIN_CHROMIUM || "/usr/bin/chromium", headless: true, args: ["--no-sandbox"] });

async function load(url, ready) {
  const tab = await browser.newPage();
  await tab.setCacheEnabled(false);
  const started = performance.now();
  await tab.goto(url);
  await tab.waitForSelector(ready, { timeout: 15000 });
  const ms = performance.now() - started;
  await tab.close();
  return ms;
}
const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const empty = [], form = [];
for (let i = 0; i < runs; i++) {
  empty.push(await load(`${base}empty.html`, "title"));
  form.push(await load(`${base}?standin=`, "body[data-ready]"));
}
const e = median(empty), f = median(form);
console.log(`info web load: empty page ${e.toFixed(1)} ms, usable form ${f.toFixed(1)} ms (median of ${runs}), ${(f / e).toFixed(2)}x, +${(f - e).toFixed(1)} ms`);
await browser.close();
server.close();
