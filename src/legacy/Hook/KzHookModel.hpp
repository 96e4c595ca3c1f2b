#pragma once
// The sweep keeps no model of its own: the window holds its choice and the server the runs.
class KzHookModel {};
