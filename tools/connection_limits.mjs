// Limits on the connections of the preview server, so that no client, however many sockets it
// opens, however slowly it writes its requests or reads its answers, keeps others from being
// answered.
//
// A connection is either waiting (its request not yet complete, or idle between requests) or
// answering (a response is being sent: a page, a download, a stream of reload events).
//   - Waiting costs the server only a socket, so it is bounded: a request must be complete
//     within REQUEST_TIMEOUT_MS, and an idle connection is closed after as long.
//   - A response whose client keeps reading is never cut. One that has bytes waiting to be sent
//     while its client has taken none of them for REQUEST_TIMEOUT_MS is closed: a client that asks
//     for a large file and never reads holds its socket no longer than a half-sent request does.
//     What a client takes is told by the system's count of the answer's bytes it still holds for
//     the connection, looked at every CHECK_INTERVAL_MS (systemQueues).
//   - Event streams (responses that never end, such as the live preview's reload events) have a
//     cap of their own, MAX_EVENT_STREAMS, which their owner keeps with capStreams: past it the
//     oldest stream is closed, so that streams cannot fill the server's connections.
//   - Past MAX_CONNECTIONS a new connection makes room: the oldest waiting connection is closed,
//     or else the answering one whose client has taken nothing for the longest, at least
//     STALLED_MS; while every answering client is still reading, up to SPARE_CONNECTIONS more
//     are let in, so that a visitor is answered while one client holds every other connection.
//
//   limitConnections(server)        (a node:http server, before it listens)
//   const streams = capStreams(close);  streams.add(res)   (close(res) ends an evicted stream)

import { promises as fs } from 'node:fs';

export const MAX_CONNECTIONS = 128;
export const SPARE_CONNECTIONS = 16;
export const MAX_EVENT_STREAMS = 32;
export const REQUEST_TIMEOUT_MS = 5_000;
// How often Node's HTTP server looks for requests past their time, and this module for answers
// whose clients stopped taking them.
export const CHECK_INTERVAL_MS = 500;
// How long an answering client must have taken nothing for its connection to make room for a
// new one: more than one look, so that a client that is reading is never taken for one that
// stopped.
export const STALLED_MS = 2 * CHECK_INTERVAL_MS;

// The options of createServer that time out incomplete requests.
export const serverOptions = { connectionsCheckingInterval: CHECK_INTERVAL_MS };

// Bytes of the socket's answer not yet handed to the system: those the response still buffers
// and those the socket's own queue holds (its handle's count, which falls as the system takes
// bytes, that is as the client reads).
function bytesWaiting(socket) {
  return socket.writableLength + (socket._handle?.writeQueueSize ?? 0);
}

// What the system still holds of each connection's answer on the server's port, unsent or not
// yet acknowledged (Linux's /proc/net/tcp, tx_queue), by the client's port. It falls by the bytes
// the client takes as it reads, where the socket's own counts move only when the system takes
// more from it, which it does a third of its send buffer at a time (a megabyte or more over the
// loopback): a client reading slowly would look as if it read nothing. Empty where the system
// does not tell; the socket's counts alone are then what is looked at.
async function systemQueues(port) {
  const table = await fs.readFile('/proc/net/tcp', 'latin1').catch(() => '');
  const local = `:${port.toString(16).toUpperCase().padStart(4, '0')}`;
  const queues = new Map();
  for (const line of table.split('\n')) {
    const [, localAddress, remoteAddress, , queue] = line.trim().split(/\s+/);
    if (!localAddress?.endsWith(local) || !queue) continue;
    queues.set(parseInt(remoteAddress.split(':')[1], 16), parseInt(queue.split(':')[0], 16));
  }
  return queues;
}

// How far the client has taken the answer: the bytes of completed writes, what is left of the
// write in progress, and what the system still holds of it (null when unknown).
function progressOf(socket, queues = new Map()) {
  return {
    done: socket.bytesWritten - socket.writableLength,
    queued: socket._handle?.writeQueueSize ?? 0,
    held: queues.get(socket.remotePort) ?? null,
  };
}

// Whether the client took bytes between two looks: any of the counts moved its way.
function took(now, before) {
  return now.done > before.done || now.queued < before.queued ||
    (now.held !== null && before.held !== null && now.held < before.held);
}

export function limitConnections(server) {
  server.headersTimeout = REQUEST_TIMEOUT_MS;
  server.requestTimeout = REQUEST_TIMEOUT_MS;
  server.keepAliveTimeout = REQUEST_TIMEOUT_MS;
  server.timeout = 0;

  // Every open connection, oldest first: the responses it is sending, and for an answering one
  // when its client last took bytes (or had none waiting).
  const open = new Map();
  // Nothing read or written for that long while waiting (a client that connected and said
  // nothing, or one that stopped half-way through its request line): Node's server closes a
  // socket whose time-out passes.
  const wait = (socket) => socket.setTimeout(REQUEST_TIMEOUT_MS);

  const close = (socket) => {
    open.delete(socket);
    socket.destroy();
  };
  const stalledFor = (state, now) => (bytesWaiting(state.socket) > 0 ? now - state.lastProgress : 0);
  // The answering connection whose client has taken nothing for the longest, at least STALLED_MS.
  const mostStalled = (now) => {
    let found = null;
    let longest = STALLED_MS - 1;
    for (const state of open.values()) {
      const stalled = state.answering > 0 ? stalledFor(state, now) : 0;
      if (stalled > longest) [found, longest] = [state.socket, stalled];
    }
    return found;
  };
  const makeRoom = () => {
    const oldestWaiting = [...open.values()].find((state) => state.answering === 0);
    const victim = oldestWaiting?.socket ?? mostStalled(performance.now());
    if (victim) close(victim);
    return victim !== null;
  };

  let looking = false;
  const look = async () => {
    const waiting = [...open.values()].some((state) => state.answering > 0 && bytesWaiting(state.socket) > 0);
    const address = server.address();
    const queues = waiting && address ? await systemQueues(address.port) : new Map();
    const now = performance.now();
    for (const state of open.values()) {
      if (state.answering === 0) continue;
      const progress = progressOf(state.socket, queues);
      if (bytesWaiting(state.socket) === 0 || took(progress, state.progress)) state.lastProgress = now;
      state.progress = progress;
      if (stalledFor(state, now) >= REQUEST_TIMEOUT_MS) close(state.socket);
    }
    for (let victim = mostStalled(now); open.size > MAX_CONNECTIONS && victim; victim = mostStalled(now)) close(victim);
  };
  const checker = setInterval(() => {
    if (looking) return;
    looking = true;
    look().finally(() => { looking = false; });
  }, CHECK_INTERVAL_MS);
  checker.unref();
  server.once('close', () => clearInterval(checker));

  server.on('connection', (socket) => {
    if (open.size >= MAX_CONNECTIONS && !makeRoom() && open.size >= MAX_CONNECTIONS + SPARE_CONNECTIONS) {
      return socket.destroy();
    }
    open.set(socket, { socket, answering: 0, lastProgress: performance.now(), progress: progressOf(socket) });
    socket.once('close', () => open.delete(socket));
    wait(socket);
  });

  server.on('request', (req, res) => {
    const state = open.get(req.socket);
    if (!state) return;
    state.answering += 1;
    state.lastProgress = performance.now();
    state.progress = progressOf(state.socket);
    state.socket.setTimeout(0);
    res.once('close', () => {
      if (open.get(state.socket) !== state) return;
      state.answering -= 1;
      if (state.answering === 0) wait(state.socket);
    });
  });
}

// The open event streams, oldest first, at most `limit`: adding one past it ends the oldest
// through `close(res)`, which says what the stream's client should do next.
export function capStreams(close, limit = MAX_EVENT_STREAMS) {
  const streams = new Set();
  return {
    add(res) {
      streams.add(res);
      res.once('close', () => streams.delete(res));
      for (const oldest of streams) {
        if (streams.size <= limit) break;
        streams.delete(oldest);
        close(oldest);
      }
    },
    [Symbol.iterator]: () => streams.values(),
    get size() { return streams.size; },
  };
}
