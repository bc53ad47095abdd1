// The live preview's reload: every page the preview server sends carries a small script that
// listens to the server's stream of events (Server-Sent Events) and reloads the page when the
// site was published again. The script exists only in what the server sends: the published
// files never hold it.
//
// Each publish has a number. A page is sent with the number it shows, and the stream says the
// current number as soon as a page connects and again after each publish, so a page that was
// sent while a publish was under way reloads too.
//
//   const live = liveReload();
//   live.events(req, res)          answers a request for EVENTS_PATH
//   live.page(req, res, file)      sends an HTML file with the script
//   live.published()               tells every open page to reload

import { promises as fs } from 'node:fs';

// A path that is never a file of the site: the server refuses dot files.
export const EVENTS_PATH = '/.preview/events';

function reloadScript(version) {
  return '<script>(function () {' +
    `var shown = "${version}", events = new EventSource("${EVENTS_PATH}");` +
    'events.onmessage = function (e) { if (e.data !== shown) { events.close(); location.reload(); } };' +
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

export function liveReload() {
  let version = 0;
  const streams = new Set();

  function events(req, res) {
    res.writeHead(200, {
      'Content-Type': 'text/event-stream; charset=utf-8',
      'Cache-Control': 'no-store',
      Connection: 'keep-alive',
    });
    if (req.method === 'HEAD') return res.end();
    res.write(`retry: 500\ndata: ${version}\n\n`);
    streams.add(res);
    res.once('close', () => streams.delete(res));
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
    for (const res of streams) res.write(`data: ${version}\n\n`);
  }

  return { events, page, published };
}
