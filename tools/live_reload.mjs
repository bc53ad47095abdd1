// The live preview's reload: every page the preview server sends carries a small script that
// listens to the server's stream of events (Server-Sent Events) and reloads the page when the
// site was published again. The script exists only in what the server sends: the published
// files never hold it.
//
// Each publish has a number. A page is sent with the number it shows, and the stream says the
// current number as soon as a page connects and again after each publish, so a page that was
// sent while a publish was under way reloads too. Besides the numbers the stream carries two
// events, which the script shows in a notice over the page:
//   - "failed": the last save could not be published (what to tell, as a JSON text); the tab
//     keeps the last page, and the notice goes with the next good publish, which reloads it;
//   - "stopped": the preview has ended; the script closes its stream and says so, once.
// A stream that closes without "stopped" (the server's cap on streams, a network hiccup) is
// opened again by the browser, silently; one closed to make room for a newer stream is told to
// come back at once.
//
//   const live = liveReload({ onReloaded });
//   live.events(req, res)          answers a request for EVENTS_PATH
//   live.page(req, res, file)      sends an HTML file with the script
//   live.published()               tells every open page to reload; how many were told
//   live.failed(text)              tells every open page (and every page opened later) why
//   live.stopped()                 tells every open page that the preview has ended
//
// onReloaded(count) is called once the pages told of a publish have all come back showing it.

import { promises as fs } from 'node:fs';
import { capStreams } from './connection_limits.mjs';

// A path that is never a file of the site: the server refuses dot files.
export const EVENTS_PATH = '/.preview/events';
// How long a browser waits before it opens a stream that closed.
const RETRY_MS = 500;

// The notice is built from text (textContent), so no reason, whatever it holds, becomes markup.
function reloadScript(version) {
  return '<script>(function () {' +
    `var shown = "${version}", events = new EventSource("${EVENTS_PATH}?shown=${version}"), notice = null;` +
    'function say(text) {' +
    'if (!notice) {' +
    'notice = document.createElement("div");' +
    'notice.setAttribute("role", "status");' +
    'notice.setAttribute("data-lumivane-preview", "");' +
    'notice.style.cssText = "position:fixed;left:0;right:0;top:0;z-index:2147483647;margin:0;padding:8px 12px;' +
    'font:14px/1.4 sans-serif;color:#fff;background:#8b1a1a;white-space:pre-wrap";' +
    '(document.body || document.documentElement).appendChild(notice);' +
    '}' +
    'notice.textContent = text;' +
    '}' +
    'events.onmessage = function (e) { if (e.data !== shown) { events.close(); location.reload(); } };' +
    'events.addEventListener("failed", function (e) { say(JSON.parse(e.data)); });' +
    'events.addEventListener("stopped", function () { events.close(); say("The preview has stopped: this page no longer follows the project."); });' +
    '})();</script>';
}

// The page's bytes with the script just before its last </body>, or at its end when it has
// none; every other byte stays as published.
export function withReloadScript(html, version) {
  const script = Buffer.from(reloadScript(version));
  const found = html.toString('latin1').toLowerCase().lastIndexOf('</body>');
  const end = found < 0 ? html.length : found;
  return Buffer.concat([html.subarray(0, end), script, html.subarray(end)]);
}

const event = (name, data) => `event: ${name}\ndata: ${JSON.stringify(data)}\n\n`;

export function liveReload({ onReloaded = () => {} } = {}) {
  let version = 0;
  let failure = null;
  // The pages told of the last publish, and how many of them have come back showing it.
  let told = 0;
  let back = 0;
  // A stream closed to make room for a newer one: its connection goes with it.
  const streams = capStreams((res) => res.end(`retry: 0\n\n`, () => res.socket?.destroy()));

  function events(req, res) {
    res.writeHead(200, {
      'Content-Type': 'text/event-stream; charset=utf-8',
      'Cache-Control': 'no-store',
      Connection: 'keep-alive',
    });
    if (req.method === 'HEAD') return res.end();
    res.write(`retry: ${RETRY_MS}\ndata: ${version}\n\n${failure === null ? '' : event('failed', failure)}`);
    streams.add(res);
    const shown = new URL(req.url, 'http://preview').searchParams.get('shown');
    if (told > 0 && shown === String(version) && ++back === told) {
      onReloaded(told);
      told = 0;
    }
  }

  async function page(req, res, file) {
    const body = withReloadScript(await fs.readFile(file), version);
    res.writeHead(200, {
      'Content-Type': 'text/html; charset=utf-8',
      'Content-Length': body.length,
      'Cache-Control': 'no-store',
    });
    res.end(req.method === 'HEAD' ? undefined : body);
  }

  function published() {
    version += 1;
    failure = null;
    told = streams.size;
    back = 0;
    for (const res of streams) res.write(`data: ${version}\n\n`);
    return told;
  }

  function failed(text) {
    failure = text;
    for (const res of streams) res.write(event('failed', text));
  }

  function stopped() {
    for (const res of streams) res.end(event('stopped', ''));
  }

  return { events, page, published, failed, stopped };
}
