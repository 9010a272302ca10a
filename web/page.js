// SPDX-License-Identifier: MIT
// The page: the main window's form and rules, its commands through the core (ovrin-web.wasm),
// the status line, the boxes, the swipe check and the trace. Text from the reader or a card is
// only ever put in as text, never as markup.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);

  // Texts of the page's own parts, which the window does not have.
  const PAGE_TEXTS = {
    zh: {
      swipe: "刷卡检测",
      swipeHelp: "点击“开始”，然后刷一次卡。卡上的数据不会保存，只显示遮蔽后的形式。",
      start: "开始",
      listening: "请刷卡…",
      advice: "浏览器无法打开读卡器",
      adviceUdev: "在Linux上，读卡器需要udev规则，才能由当前用户打开。以root身份安装以下规则（/etc/udev/rules.d/70-ovrin-reader.rules），然后重新插入读卡器：",
      adviceOther: "可能有另一个程序占用着读卡器：关闭它，然后再次点击“查找设备”。",
      noWebHid: "此浏览器不支持WebHID：请使用桌面版Chrome、Edge或Opera，并通过https或http://127.0.0.1打开本页。",
      trace: "报告跟踪",
      clear: "清除",
      forget: "忘记读卡器",
      connected: "# 读卡器已插入",
      disconnected: "# 读卡器已拔出",
    },
    en: {
      swipe: "Swipe check",
      swipeHelp: "Click “Start”, then swipe one card. Nothing of the card is kept; it is shown masked.",
      start: "Start",
      listening: "Swipe the card now…",
      advice: "The browser cannot open the reader",
      adviceUdev: "On Linux the reader needs a udev rule before the user at the seat may open it. Install this rule as root (/etc/udev/rules.d/70-ovrin-reader.rules), then plug the reader in again:",
      adviceOther: "Another program may hold the reader: close it, then click “Find Device” again.",
      noWebHid: "This browser has no WebHID: use Chrome, Edge or Opera on a desktop, and open this page over https or from http://127.0.0.1.",
      trace: "Report trace",
      clear: "Clear",
      forget: "Forget the reader",
      connected: "# reader plugged in",
      disconnected: "# reader unplugged",
    },
  };
  const UDEV_RULE = 'KERNEL=="hidraw*", SUBSYSTEM=="hidraw", ATTRS{idVendor}=="5131", ATTRS{idProduct}=="2007", TAG+="uaccess"';

  const Outcome = { Done: 0, AlreadyConnected: 1, NotFound: 2, AccessDenied: 3 };
  const COMMAND_BUTTONS = ["find", "disconnect", "version", "set", "default", "swipe-start", "forget"];

  let core = null;
  let english = false;
  let busy = false;

  const lang = () => (english ? "en" : "zh");

  // The page's hooks for the core (Page.cpp calls these).
  // What the page showed, in the lines the CLI writes on standard error: the status, each box
  // as "Title: text", the trace. Never any of a swipe.
  const shown = [];
  globalThis.ovrinShown = shown;

  globalThis.ovrinPage = {
    status(text) {
      shown.push(text);
      $("status").textContent = text;
    },
    message(text, title, error) {
      return new Promise((resolve) => {
        const box = $("box");
        shown.push(title + ": " + text);
        $("box-title").textContent = title;
        $("box-text").textContent = text;
        box.setAttribute("role", error ? "alertdialog" : "dialog");
        box.addEventListener("close", () => resolve(), { once: true });
        box.showModal();
        $("box-ok").focus();
      });
    },
    trace(line) {
      shown.push(line);
      const trace = $("trace");
      trace.textContent += line + "\n";
      trace.scrollTop = trace.scrollHeight;
    },
  };

  function applyCaptions() {
    for (const element of document.querySelectorAll("[data-row]")) {
      element.textContent = core.ccall("ovrin_caption", "string", ["number", "number"], [english ? 1 : 0, Number(element.dataset.row)]);
    }
    document.title = core.ccall("ovrin_caption", "string", ["number", "number"], [english ? 1 : 0, 21]);
    const texts = PAGE_TEXTS[lang()];
    for (const element of document.querySelectorAll("[data-page]")) element.textContent = texts[element.dataset.page];
    document.documentElement.lang = english ? "en" : "zh-CN";
  }

  // The language radio buttons: the checked one's language, its captions applied again.
  function onLanguage() {
    english = $("lang-en").checked;
    core.ccall("ovrin_set_language", null, ["number"], [english ? 1 : 0]);
    applyCaptions();
  }

  // The factory format on the form.
  function fillDefaultFormat() {
    const sentinels = { s1: "%", e1: "?", s2: ";", e2: "?", s3: "+", e3: "?" };
    for (const [id, value] of Object.entries(sentinels)) $(id).value = value;
    for (const id of ["t1", "t2", "t3"]) $(id).checked = true;
    for (const id of ["c1", "c2", "c3"]) {
      $(id).checked = false;
      $(id).disabled = true;
    }
    $("cp").checked = true;
    $("cp").disabled = false;
  }

  // The CR boxes exclude each other: the whole-packet one against the three per-track ones.
  function onPacketCr() {
    if ($("cp").checked) for (const id of ["c1", "c2", "c3"]) $(id).checked = false;
    for (const id of ["c1", "c2", "c3"]) $(id).disabled = $("cp").checked;
  }
  function onTrackCr(event) {
    if (event.target.checked) $("cp").checked = false;
    $("cp").disabled = ["c1", "c2", "c3"].some((id) => $(id).checked);
  }

  function sentinel(id) {
    return core.ccall("ovrin_sentinel_byte", "number", ["string"], [$(id).value]);
  }

  function sendFormToCore() {
    const mask = (ids) => ids.reduce((m, id, i) => m | ($(id).checked ? 1 << i : 0), 0);
    core.ccall("ovrin_set_format", null, Array(9).fill("number"), [
      sentinel("s1"), sentinel("e1"), sentinel("s2"), sentinel("e2"), sentinel("s3"), sentinel("e3"),
      mask(["t1", "t2", "t3"]), mask(["c1", "c2", "c3"]), $("cp").checked ? 1 : 0,
    ]);
  }

  function setBusy(value) {
    busy = value;
    $("window").setAttribute("aria-busy", value ? "true" : "false");
    for (const id of COMMAND_BUTTONS) $(id).disabled = value || !core;
  }

  // One command at a time: the wasm is suspended while it waits for the reader or a box.
  async function run(name, before) {
    if (busy) return -1;
    setBusy(true);
    try {
      if (before) await before();
      sendFormToCore();
      return await core.ccall(name, "number", [], [], { async: true });
    } finally {
      setBusy(false);
    }
  }

  function showAdvice(outcome) {
    const advice = $("advice");
    if (outcome !== Outcome.AccessDenied) return;
    const texts = PAGE_TEXTS[lang()];
    const linux = /Linux|CrOS/.test(navigator.userAgent) && !/Android/.test(navigator.userAgent);
    $("advice-heading").textContent = texts.advice;
    $("advice-text").textContent = linux ? texts.adviceUdev : texts.adviceOther;
    $("advice-rule").textContent = UDEV_RULE;
    $("advice-rule").hidden = !linux;
    advice.hidden = false;
  }

  async function onFind() {
    $("advice").hidden = true;
    // The chooser needs this click; a cancelled chooser leaves the readers granted before.
    const outcome = await run("ovrin_find", () => globalThis.ovrinHid.request());
    showAdvice(outcome);
  }

  // Set default format: the factory format on the form, then Set Device.
  async function onSetDefault() {
    fillDefaultFormat();
    await run("ovrin_set_device");
  }

  // The swipe check: after Start the capture field takes one swipe. Each key goes straight to
  // the core; the page keeps none of it and shows only the masked result.
  function onSwipeStart() {
    if (busy) return;
    sendFormToCore();
    const capture = $("swipe-capture");
    const quietGap = core.ccall("ovrin_swipe_quiet_gap_ms", "number", [], []);
    const firstKeyLimit = core.ccall("ovrin_swipe_first_key_ms", "number", [], []);
    const started = performance.now();
    let keys = 0;
    let idle = null;
    core.ccall("ovrin_swipe_forget", null, [], []);
    $("swipe-result").textContent = "";
    capture.textContent = PAGE_TEXTS[lang()].listening;
    capture.classList.add("listening");
    setBusy(true);

    const finish = () => {
      clearTimeout(idle);
      capture.removeEventListener("keydown", onKey);
      capture.removeEventListener("blur", finish);
      capture.classList.remove("listening");
      capture.textContent = "";
      const lines = core.ccall("ovrin_swipe_check", "string", [], []).split("\n");
      capture.dataset.verdict = lines[0];
      $("swipe-result").textContent = lines.slice(1).join("\n");
      setBusy(false);
      $("swipe-start").focus();
    };
    const onKey = (event) => {
      if (event.ctrlKey && event.key !== "m" && event.key !== "M") return;
      if (event.altKey || event.metaKey) return;
      const cr = event.key === "Enter" || (event.ctrlKey && (event.key === "m" || event.key === "M"));
      if (!cr && [...event.key].length !== 1) return;
      event.preventDefault();
      const ms = Math.round(performance.now() - started);
      core.ccall("ovrin_swipe_key", null, ["number", "number", "number"], [cr ? 0 : event.key.codePointAt(0), cr ? 1 : 0, ms]);
      keys += 1;
      clearTimeout(idle);
      // A reader types a swipe in one burst: the first pause ends it, never a CR.
      idle = setTimeout(finish, quietGap);
    };
    capture.addEventListener("keydown", onKey);
    capture.addEventListener("blur", finish);
    idle = setTimeout(finish, firstKeyLimit);
    capture.focus();
  }

  async function start() {
    const standIn = params.get("standin");
    if (standIn !== null) {
      globalThis.ovrinStandIn.configure(standIn);
      globalThis.ovrinHid.use(globalThis.ovrinStandIn);
    } else {
      globalThis.ovrinHid.use(navigator.hid || null);
    }
    globalThis.ovrinHid.onEvent = (what) => globalThis.ovrinPage.trace(PAGE_TEXTS[lang()][what === "connect" ? "connected" : "disconnected"]);

    core = await OvrinCore();
    const linux = /Linux|CrOS/.test(navigator.userAgent) && !/Android/.test(navigator.userAgent);
    core.ccall("ovrin_set_udev", null, ["number"], [linux ? 1 : 0]);

    $("lang-zh").addEventListener("change", onLanguage);
    $("lang-en").addEventListener("change", onLanguage);
    $("cp").addEventListener("click", onPacketCr);
    for (const id of ["c1", "c2", "c3"]) $(id).addEventListener("click", onTrackCr);
    $("find").addEventListener("click", onFind);
    $("disconnect").addEventListener("click", () => run("ovrin_disconnect"));
    $("version").addEventListener("click", () => run("ovrin_get_version"));
    $("set").addEventListener("click", () => run("ovrin_set_device"));
    $("default").addEventListener("click", onSetDefault);
    $("swipe-start").addEventListener("click", onSwipeStart);
    $("trace-clear").addEventListener("click", () => { $("trace").textContent = ""; });
    $("forget").addEventListener("click", () => globalThis.ovrinHid.forget());

    fillDefaultFormat();
    onLanguage();
    setBusy(false);
    if (!globalThis.ovrinHid.backend) {
      const advice = $("advice");
      $("advice-heading").textContent = PAGE_TEXTS[lang()].advice;
      $("advice-text").textContent = PAGE_TEXTS[lang()].noWebHid;
      advice.hidden = false;
    }
    document.body.dataset.ready = "1";
  }

  start();
})();
