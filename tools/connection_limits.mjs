// Limits on the connections of the preview server, so that no client, however many sockets it
// opens or however slowly it writes, keeps others from being answered.
//
// A connection is either waiting (its request not yet complete, or idle between requests) or
// answering (a response is being sent: a page, a download, a stream of reload events). Waiting
// costs the server only a socket, so it is bounded: a request must be complete within
// REQUEST_TIMEOUT_MS, an idle connection is closed after as long, and past MAX_CONNECTIONS the
// oldest waiting connection makes room for the new one. A response in progress is never cut:
// it ends when it is sent or when its client goes away.
//
//   limitConnections(server)     (a node:http server, before it listens)

export const MAX_CONNECTIONS = 128;
export const REQUEST_TIMEOUT_MS = 5_000;
// How often Node's HTTP server looks for requests past their time.
export const CHECK_INTERVAL_MS = 500;

// The options of createServer that time out incomplete requests.
export const serverOptions = { connectionsCheckingInterval: CHECK_INTERVAL_MS };

export function limitConnections(server) {
  server.headersTimeout = REQUEST_TIMEOUT_MS;
  server.requestTimeout = REQUEST_TIMEOUT_MS;
  server.keepAliveTimeout = REQUEST_TIMEOUT_MS;
  server.timeout = 0;

  // Every open connection, oldest first, with the number of responses it is sending.
  const open = new Map();
  // Nothing read or written for that long while waiting (a client that connected and said
  // nothing, or one that stopped half-way through its request line): Node's server closes a
  // socket whose time-out passes.
  const wait = (socket) => socket.setTimeout(REQUEST_TIMEOUT_MS);

  server.on('connection', (socket) => {
    if (open.size >= MAX_CONNECTIONS) {
      const oldestWaiting = [...open].find(([, answering]) => answering === 0);
      if (!oldestWaiting) return socket.destroy();
      oldestWaiting[0].destroy();
      open.delete(oldestWaiting[0]);
    }
    open.set(socket, 0);
    socket.once('close', () => open.delete(socket));
    wait(socket);
  });

  server.on('request', (req, res) => {
    const socket = req.socket;
    if (!open.has(socket)) return;
    open.set(socket, open.get(socket) + 1);
    socket.setTimeout(0);
    res.once('close', () => {
      if (!open.has(socket)) return;
      const answering = open.get(socket) - 1;
      open.set(socket, answering);
      if (answering === 0) wait(socket);
    });
  });
}
