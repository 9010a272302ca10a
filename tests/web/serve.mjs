// SPDX-License-Identifier: MIT
// A static server on 127.0.0.1 for the page's tests, the demo and the benchmark: the files of one
// folder, with the types browsers need (application/wasm for streaming compilation), plus an
// empty page at /empty.html to time against.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
};

export function serve(root, port = 0) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname));
    if (path === "/empty.html") {
      response.writeHead(200, { "content-type": TYPES[".html"] });
      response.end("<!DOCTYPE html><title>empty</title>");
      return;
    }
    const file = join(root, path === "/" ? "index.html" : path);
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "content-type": TYPES[extname(file)] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8936);
  serve(root, port).then(() => console.log(`http://127.0.0.1:${port}/?standin=  (stand-in reader; ?standin=refuse etc. for its faults; no ?standin: WebHID)`));
}
