-- Build a diagnostic copy of the run's session: Lyrandel -> master R only, plus a control MIDI track
-- with Ardour's own ACE Reasonable Synth playing a copy of the same recorded region -> master L only.
AudioEngine:set_backend ("None (Dummy)", "", "")
local s = load_session (os.getenv ("DIAG_SESSION"), "lyrtest")
if not s then print ("FATAL: load failed"); os.exit (3) end
if os.getenv ("DIAG_INSTRUMENT") then
	local t = Session:route_by_name ("Lyrandel")
	local old = t:the_instrument ()
	local idx = 0
	for i = 0, 30 do
		local p = t:nth_plugin (i)
		if p:isnil () then break end
		if p:name () == old:name () then idx = i end
	end
	local kind = os.getenv ("DIAG_TYPE") == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
	local new = ARDOUR.LuaAPI.new_plugin (Session, os.getenv ("DIAG_INSTRUMENT"), kind, "")
	if new:isnil () then print ("FATAL: no plug-in " .. os.getenv ("DIAG_INSTRUMENT")); os.exit (3) end
	t:remove_processor (old, nil, true)
	t:add_processor_by_index (new, idx, nil, true)
	print ("swapped instrument: " .. new:name () .. " at " .. idx)
end
local lyr = Session:route_by_name ("Lyrandel"):to_track ()
-- DIAG_NO_LOGGERS=1: take the two Lua MIDI loggers off the instrument's track (a control for the harness)
if os.getenv ("DIAG_NO_LOGGERS") == "1" then
	local gone = {}
	for i = 0, 30 do
		local p = lyr:nth_processor (i)
		if p:isnil () then break end
		if p:display_name () == "DawCheck MIDI Logger" then gone[#gone + 1] = p end
	end
	for _, p in ipairs (gone) do lyr:remove_processor (p, nil, true) end
	print ("swapped: removed " .. #gone .. " MIDI loggers")
end
local ace
for p in ARDOUR.LuaAPI.list_plugins ():iter () do if p.name == "ACE Reasonable Synth" then ace = p end end
local t2 = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
	true, ace, nil, nil, 1, "Control", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false):front ()
t2:input ():disconnect_all (nil)
for r in lyr:playlist ():region_list ():iter () do
	t2:playlist ():add_region (ARDOUR.RegionFactory.clone_region (r, true, true), r:position (), 1, false, 0, 0, false)
end
local m = Session:master_out ()
lyr:output ():disconnect_all (nil); t2:output ():disconnect_all (nil)
lyr:output ():audio (1):connect (m:input ():audio (1):name ())
t2:output ():audio (0):connect (m:input ():audio (0):name ())
Session:save_state ("", false, false, false, false, false)
close_session ()
print ("diag session ready")
