// SPDX-License-Identifier: MIT
// The page in Debian's headless Chromium with the stand-in reader: what it shows (status, boxes,
// reports) line for line against ovrin-config --simulate --trace for the same commands, in both
// languages and with the simulated faults; the form's rules; the swipe check against the CLI's.
// OVRIN_WEB_SITE: the built site; OVRIN_CONFIG: the CLI; OVRIN_WEB_SHOTS: where screenshots go.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import puppeteer from "puppeteer-core";
import { serve } from "./serve.mjs";

const SITE = process.env.OVRIN_WEB_SITE;
const CLI = process.env.OVRIN_CONFIG;
const SHOTS = process.env.OVRIN_WEB_SHOTS || "";
const CHROMIUM = process.env.OVRIN_CHROMIUM || "/usr/bin/chromium";
assert.ok(SITE && CLI, "OVRIN_WEB_SITE and OVRIN_CONFIG must be set");

let server;
let browser;
let base;

before(async () => {
  server = await serve(SITE);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: ["--no-sandbox"] });
  if (SHOTS) mkdirSync(SHOTS, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function openPage(faults, language) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport({ width: 900, height: 1000 });
  await page.goto(`${base}?standin=${encodeURIComponent(faults)}`);
  await page.waitForSelector("body[data-ready]", { timeout: 15000 });
  if (language === "en") await page.click("#lang-en");
  page.errors = errors;
  return page;
}

// Clicks a button and answers every box with OK until the command is over.
async function press(page, id) {
  await page.click(`#${id}`);
  for (;;) {
    const state = await page.waitForFunction(
      () => document.getElementById("box").open ? "box" : document.getElementById("window").getAttribute("aria-busy") === "false" ? "idle" : null,
      { timeout: 10000, polling: 20 });
    if ((await state.jsonValue()) === "idle") return;
    await page.click("#box-ok");
    await page.waitForFunction(() => !document.getElementById("box").open, { timeout: 5000 });
  }
}

const shown = (page) => page.evaluate(() => globalThis.ovrinShown.slice());

// The CLI's standard error without the platform's detail lines ("# ..."), which name other
// transports' errors in their own words.
function cliLines(faults, language, args) {
  const run = spawnSync(CLI, [`--simulate=${faults}`, "--trace", "--lang", language, ...args], { encoding: "utf8" });
  return run.stderr.split("\n").filter((l) => l && !l.startsWith("# "));
}
const withoutDetails = (lines) => lines.filter((l) => !l.startsWith("# "));
// WebHID gives no device version number: the page says "ver?" where the CLI says "ver100".
const asPage = (lines) => lines.map((l) => l.replace(/,ver100$/, ",ver?"));
// A box keeps the window's English title in both languages; the CLI names it in its own
// language ("信息:", "错误:"), so in Chinese only "a box with this text" is compared.
const boxes = (lines, language) =>
  language === "zh" ? lines.map((l) => l.replace(/^(Information|Error|ERROR|信息|错误): /, "box: ")) : lines;

async function setForm(page) {
  await page.evaluate(() => {
    document.getElementById("s1").value = "#";
  });
  await page.click("#t2"); // tracks 1 and 3
  await page.click("#cp"); // whole-packet CR off, per-track boxes free
  await page.click("#c1");
  await page.click("#c3");
}

const FAULTS = ["", "refuse", "no-verdict", "read-timeout", "write-timeout", "unplug", "absent", "version=固件V2"];

for (const language of ["zh", "en"]) {
  for (const faults of FAULTS) {
    test(`Find then Set Device, ${language}, faults "${faults}": the CLI's lines and bytes`, async () => {
      const page = await openPage(faults, language);
      await setForm(page);
      await press(page, "find");
      if (await page.evaluate(() => !globalThis.ovrinShown.some((l) => /未连接|disconnected!/.test(l)))) {
        await press(page, "set");
      }
      const got = boxes(withoutDetails(await shown(page)), language);
      const want = boxes(asPage(cliLines(faults, language, ["set", "--ss1", "#", "--tracks", "13", "--cr", "13"])), language);
      assert.deepEqual(got, want);
      if (SHOTS && faults === "") await page.screenshot({ path: `${SHOTS}/set-${language}.png`, fullPage: true });
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test(`Set default format, Get Version and Disconnect, ${language}`, async () => {
    const page = await openPage("", language);
    await press(page, "find");
    const afterFind = (await shown(page)).length;
    await press(page, "default");
    const cli = asPage(cliLines("", language, ["default"]));
    const findLines = cliLines("", language, ["version"]).length;
    assert.deepEqual(boxes(withoutDetails((await shown(page)).slice(afterFind)), language), boxes(cli.slice(findLines), language));
    const afterDefault = (await shown(page)).length;
    await press(page, "version");
    const version = cliLines("", language, ["version"]);
    assert.deepEqual(boxes((await shown(page)).slice(afterDefault), language), boxes(version.slice(1), language));
    await press(page, "disconnect");
    assert.equal(await page.$eval("#status", (e) => e.textContent), language === "en" ? "Device disconnected!" : "设备已断开!");
    await press(page, "disconnect");
    assert.equal(await page.$eval("#status", (e) => e.textContent), language === "en" ? "No device connected!" : "设备未连接!");
    await page.close();
  });

  test(`A reader the browser may not open: the box and the udev advice, ${language}`, async () => {
    const page = await openPage("denied", language);
    await press(page, "find");
    const lines = withoutDetails(await shown(page));
    const cli = cliLines("denied", language, ["version"]);
    assert.deepEqual(lines.slice(0, 2), cli.slice(0, 2));
    assert.match(lines[2], /webhid:0/);
    assert.equal(await page.$eval("#advice", (e) => e.hidden), false);
    assert.match(await page.$eval("#advice-rule", (e) => e.textContent), /ATTRS\{idVendor\}=="5131"/);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/denied-${language}.png`, fullPage: true });
    await page.close();
  });
}

test("The captions of both languages, and switching changes nothing on the form", async () => {
  const page = await openPage("", "zh");
  assert.equal(await page.title(), "Ovrin系列设置程序");
  assert.equal(await page.$eval("#find", (e) => e.textContent), "查找设备");
  await page.click("#t2");
  await page.click("#lang-en");
  assert.equal(await page.title(), "Ovrin series demo");
  assert.equal(await page.$eval("#find", (e) => e.textContent), "Find Device");
  assert.equal(await page.$eval("[data-row='10']", (e) => e.textContent), "Output (CR) flag at the end of Track 3");
  assert.equal(await page.$eval("#t2", (e) => e.checked), false);
  await page.close();
});

test("The CR boxes exclude each other; Set default format restores the factory form", async () => {
  const page = await openPage("", "en");
  const state = () => page.evaluate(() => ["c1", "c2", "c3", "cp"].map((id) => {
    const e = document.getElementById(id);
    return (e.checked ? "x" : "-") + (e.disabled ? "d" : "e");
  }).join(" "));
  assert.equal(await state(), "-d -d -d xe");
  await page.click("#cp");
  assert.equal(await state(), "-e -e -e -e");
  await page.click("#c2");
  assert.equal(await state(), "-e xe -e -d");
  await page.click("#c2");
  assert.equal(await state(), "-e -e -e -e");
  await page.click("#c1");
  await page.evaluate(() => { document.getElementById("s3").value = ""; });
  await press(page, "find");
  await press(page, "default");
  assert.equal(await state(), "-d -d -d xe");
  assert.deepEqual(await page.evaluate(() => ["s1", "e1", "s2", "e2", "s3", "e3"].map((id) => document.getElementById(id).value)),
    ["%", "?", ";", "?", "+", "?"]);
  await page.close();
});

test("Keyboard only: Enter runs Find Device, the box takes the focus and Enter closes it; every field is labelled", async () => {
  const page = await openPage("", "en");
  await page.focus("#find");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("box").open, { timeout: 5000 });
  assert.equal(await page.evaluate(() => document.activeElement.id), "box-ok");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("window").getAttribute("aria-busy") === "false");
  assert.equal(await page.$eval("#status", (e) => e.getAttribute("role")), "status");
  const labelled = await page.evaluate(() => [...document.querySelectorAll("input")].every((i) => i.labels.length > 0 || i.getAttribute("aria-labelledby")));
  assert.ok(labelled);
  await page.close();
});

// Made-up test cards, none real; each typed into the capture field after Start.
const SWIPES = [
  { name: "matches", typed: "%B4111111111111111^TEST/CARD^2512101?;4111111111111111=2512101?" },
  { name: "caps lock", typed: "%b4111111111111111^test/card^2512101?;4111111111111111=2512101?" },
  { name: "wrong end sentinel", typed: "%B4111111111111111^TEST/CARD^2512101!;4111111111111111=2512101?" },
  { name: "read error", typed: "%E?;4111111111111111=2512101?" },
];

for (const language of ["zh", "en"]) {
  for (const swipe of SWIPES) {
    test(`Swipe check, ${swipe.name}, ${language}: the CLI's verdict, masked`, async () => {
      const page = await openPage("", language);
      await page.click("#swipe-start");
      await page.keyboard.type(swipe.typed, { delay: 0 });
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.getElementById("window").getAttribute("aria-busy") === "false", { timeout: 5000 });
      const result = await page.$eval("#swipe-result", (e) => e.textContent.trim().split("\n"));
      const cli = spawnSync(CLI, ["--lang", language, "swipe"], { input: swipe.typed + "\n", encoding: "utf8" }).stdout.trim().split("\n");
      assert.equal(result.length, cli.length);
      // The page shows each track masked after its verdict; the CLI, without --show, does not.
      result.forEach((line, i) => assert.ok(line.startsWith(cli[i]), `${line} / ${cli[i]}`));
      const all = result.join("\n");
      assert.ok(!all.includes("4111111111111111") && !all.includes("TEST/CARD"), all);
      assert.ok(!(await page.evaluate(() => JSON.stringify(globalThis.ovrinShown))).includes("411111"));
      assert.equal(await page.$eval("#swipe-capture", (e) => e.textContent), "");
      if (SHOTS && swipe.name === "matches") await page.screenshot({ path: `${SHOTS}/swipe-${language}.png`, fullPage: true });
      await page.close();
    });
  }
}
