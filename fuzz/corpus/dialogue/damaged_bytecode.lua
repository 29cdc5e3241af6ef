-- A script that tries to run a damaged precompiled chunk and to read files as code.
local ok, code = pcall(string.dump, function() say('from bytecode') end)
if not ok then code = string.char(27) .. 'LuaT' .. string.rep('\0\25\147\r\n\26\n', 4) .. string.rep('\255', 64) end
local damaged = code:sub(1, 24) .. string.rep('\255', 16) .. code:sub(41)
local f, err = load(damaged, 'damaged', 'b')
if f then f() else say(err) end
f, err = load(function() local c = damaged; damaged = nil; return c end)
if f then f() else say(err) end
pcall(dofile, 'data/talk.lua')
pcall(loadfile, 'data/talk.lua')
say('still here')
