# A node without a per-frame script that counts its timer's timeouts or its routine's wake-ups.
extends Node

var n = 0


func bump():
	n += 1


func wait_loop():
	while true:
		yield(get_tree().create_timer(0.1), "timeout")
		n += 1
